#pragma once

// The caller's last word on a request body: a hook that may add keys to the body or replace
// it just before it is encoded.

#include "app/packages/agent_harness/conversation.h"

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace tessarin::agent_harness {

using PayloadHook = std::function<QCoro::Task<std::optional<Json>>(Json const& payload, Model const& model)>;
// A missing hook, or one that returns none, leaves the payload as it was.
QCoro::Task<Json> applyPayloadHook(Json payload, Model model, PayloadHook hook);

} // namespace tessarin::agent_harness
