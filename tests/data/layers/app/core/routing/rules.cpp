#include "app/core/shortcuts/keys.h"
