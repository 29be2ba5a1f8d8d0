#include "app/packages/agent_harness/provider_headers.h"

#include <algorithm>

namespace tessarin::agent_harness {

ProviderHeaders mergeProviderHeaders(ProviderHeaders base, std::optional<ExtraHeaders> const& extra)
{
    if (!extra)
        return base;
    for (auto const& [name, value] : *extra) {
        auto it = std::find_if(base.begin(), base.end(), [&](auto const& h) { return h.first == name; });
        if (!value) {
            if (it != base.end())
                base.erase(it);
        } else if (it != base.end()) {
            it->second = *value;
        } else {
            base.emplace_back(name, *value);
        }
    }
    return base;
}

} // namespace tessarin::agent_harness
