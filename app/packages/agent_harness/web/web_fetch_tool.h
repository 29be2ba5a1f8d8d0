#pragma once

// The `web_fetch` tool: one page by URL as compact Markdown (or its plain text), within the
// configuration's time, byte and character limits, with bracketed notes on what was cut.
// Package pages of the package registry come from the registry's API instead.

#include "app/packages/agent_harness/agent_tool.h"
#include "app/packages/agent_harness/web/fetch_types.h"
#include "app/packages/agent_harness/web/site_handlers.h"

namespace tessarin::agent_harness {

// Where the tool goes, beyond what the model names. Only developer tools and tests change
// these; nothing a model sends reaches them.
struct WebFetchOptions {
    QUrl registryBase = QUrl(QString::fromLatin1(defaultPackageRegistryBase));
    AddressPolicy policy;
};

AgentToolPtr webFetchTool(WebSearchConfig config, WebFetchOptions options = {});

// The text of a fetched page for the model (its notes included), or the failure for a
// content type that is not read.
std::expected<QString, ToolFailure> renderWebPage(WebPage const& page, WebSearchConfig const& config);

} // namespace tessarin::agent_harness
