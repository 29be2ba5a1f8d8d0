#pragma once

// The agent family's files: the skills (agent.cpp), the run policies (agent_run.cpp), what the
// model is sent (agent_prompt.cpp) and the chat store (agent_chat.cpp).

#include "family.h"

#include <optional>

namespace tessarin::probe {

// The run-policy commands; none when COMMAND is not one of them.
std::optional<int> runAgentPolicy(QString const& command, QStringList args);
// What the model is sent: system-prompt, user-message and drop; none for any other command.
std::optional<int> runAgentPrompt(QString const& command, QStringList args);
// The chat-store commands ("chat"); none for any other command.
std::optional<int> runAgentChat(QString const& command, QStringList args);

} // namespace tessarin::probe
