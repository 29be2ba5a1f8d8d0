#pragma once

// Opening files handed to the application by the desktop.
//
// Offers:
//   OpenWithRequest, decodeOpenWithValue: one file to open, decoded from the host's values
//   PlatformOpenWithBridge, ChannelOpenWithBridge, createOpenWithBridge: the host's channels
//   OpenWithService: de-duplicated batches, buffered until somebody listens
//   OpenWithGate: opens each batch through the DocumentOpener and goes to the first document
//   DocumentOpener, DocsDroppedFile, OpenResult, docsTabLink: what the gate needs of the
//     documents area

#include "app/core/open_with/channel_open_with_bridge.h"
#include "app/core/open_with/document_opener.h"
#include "app/core/open_with/open_with_gate.h"
#include "app/core/open_with/open_with_request.h"
#include "app/core/open_with/open_with_service.h"
