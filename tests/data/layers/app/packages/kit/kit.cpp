#include "app/platform/values/json.h"
#include "app/features/docs/docs.h"
