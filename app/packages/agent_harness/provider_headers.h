#pragma once

// Request headers of the provider clients: the ordered header list and the merge of the
// caller's extra headers over a client's own.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tessarin::agent_harness {

// Ordered header map; a value of none removes the header when merged.
using ProviderHeaders = std::vector<std::pair<QString, QString>>;
using ExtraHeaders = std::vector<std::pair<QString, std::optional<QString>>>;

ProviderHeaders mergeProviderHeaders(ProviderHeaders base, std::optional<ExtraHeaders> const& extra);

} // namespace tessarin::agent_harness
