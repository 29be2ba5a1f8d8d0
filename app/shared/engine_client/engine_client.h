#pragma once
// The application's client of the document engine:
//   engine_viewer_adapter.h   ensureDocxViewerReady: load the engine once, lazily
//   engine_bridge.h           EngineBridge: open, bind and check the engine library
//   engine_bridge_api.h       EngineBridgeApi / EngineBridgeApiImpl: calls and replies
//   engine_errors.h           ViewerException and the bridge's errors
//   engine_library_locator.h  the trusted places of the engine library
//   wire_codec.h              the byte forms of arguments and results
//   reply_port.h              one-shot reply ports fed from engine threads

#include "app/shared/engine_client/engine_bridge.h"
#include "app/shared/engine_client/engine_bridge_api.h"
#include "app/shared/engine_client/engine_errors.h"
#include "app/shared/engine_client/engine_library_locator.h"
#include "app/shared/engine_client/engine_viewer_adapter.h"
#include "app/shared/engine_client/wire_codec.h"
