#include "app/packages/agent_harness/payload_hook.h"

namespace tessarin::agent_harness {

QCoro::Task<Json> applyPayloadHook(Json payload, Model model, PayloadHook hook)
{
    if (!hook)
        co_return payload;
    std::optional<Json> replaced = co_await hook(payload, model);
    if (replaced)
        co_return std::move(*replaced);
    co_return payload;
}

} // namespace tessarin::agent_harness
