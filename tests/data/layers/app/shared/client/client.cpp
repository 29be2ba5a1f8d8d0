#include "engine/bridge/vellomar_bridge.h"
#include "engine/base/json.h"
