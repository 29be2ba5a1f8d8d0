#pragma once

// The two read-only regulation lookup tools over the regulation API service:
// `search_regulations` (exact identifier or title lookups) and `get_regulation` (metadata,
// validity and change history of a known id or slug).

#include "app/features/agent/tools/regulation_api_service.h"
#include "app/packages/agent_harness/agent_tool.h"

#include <memory>
#include <vector>

namespace tessarin::agent_tools {

agent_harness::AgentToolPtr buildSearchRegulationsTool(std::shared_ptr<RegulationApiService> service);
agent_harness::AgentToolPtr buildGetRegulationTool(std::shared_ptr<RegulationApiService> service);
// `search_regulations` first, then `get_regulation`.
std::vector<agent_harness::AgentToolPtr> buildRegulationApiTools(std::shared_ptr<RegulationApiService> service);

} // namespace tessarin::agent_tools
