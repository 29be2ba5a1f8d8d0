#pragma once
// The engine's bridge to the application, for the engine's own areas and tests:
//   vellomar_bridge.h  the exported C ABI (the only header the application includes)
//   wire.h             the byte forms of arguments and results
//   functions.h        the numbered function table and register_function
//   dispatcher.h       one call: decode, queue, run, reply
//   buffers.h          the shared byte vectors
//   fingerprint.h      the interface fingerprint

#include "engine/bridge/buffers.h"
#include "engine/bridge/dispatcher.h"
#include "engine/bridge/fingerprint.h"
#include "engine/bridge/functions.h"
#include "engine/bridge/wire.h"
