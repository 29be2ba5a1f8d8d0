#pragma once

// The agent family's files: the skills (agent.cpp), the run policies (agent_run.cpp) and the
// chat store (agent_chat.cpp).

#include "family.h"

#include <optional>

namespace tessarin::probe {

// The run-policy commands; none when COMMAND is not one of them.
std::optional<int> runAgentPolicy(QString const& command, QStringList args);
// The chat-store commands ("chat"); none for any other command.
std::optional<int> runAgentChat(QString const& command, QStringList args);

} // namespace tessarin::probe
