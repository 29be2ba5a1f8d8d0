#define VELLOMAR_BUILDING_LIBRARY 1
#include "engine/bridge/vellomar_bridge.h"
#include "engine/bridge/fingerprint.h"

extern "C" VELLOMAR_API int32_t api_content_hash(void) { return vellomar::bridge::content_hash(); }
