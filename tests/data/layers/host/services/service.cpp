#include "app/platform/values/json.h"
