#include "app/features/agent/run/run_events.h"

#include <QHash>

namespace tessarin::agent::run {

QString agentRetryReasonName(AgentRetryReason reason)
{
    switch (reason) {
    case AgentRetryReason::offline:
        return QStringLiteral("offline");
    case AgentRetryReason::rateLimit:
        return QStringLiteral("rateLimit");
    case AgentRetryReason::server:
        return QStringLiteral("server");
    case AgentRetryReason::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

std::optional<QString> agentRunOrderViolation(std::vector<AgentStreamEvent> const& events, RunEnding ending)
{
    if (events.empty() || events.front().kind() != AgentEventKind::start)
        return QStringLiteral("the run does not begin with AgentStart");
    enum class CallState { announced, awaitingApproval, ended };
    QHash<QString, CallState> calls;
    bool modelOutput = false;
    bool webSearch = false;
    for (std::size_t i = 1; i < events.size(); ++i) {
        auto const& event = events[i];
        QString const at = QStringLiteral(" (event %1)").arg(i);
        if (events[i - 1].isTerminal())
            return QStringLiteral("an event follows the terminal event") + at;
        switch (event.kind()) {
        case AgentEventKind::start:
            return QStringLiteral("AgentStart comes twice") + at;
        case AgentEventKind::webSearch:
            if (webSearch)
                return QStringLiteral("AgentWebSearch comes twice") + at;
            if (modelOutput)
                return QStringLiteral("AgentWebSearch comes after model output") + at;
            webSearch = true;
            break;
        case AgentEventKind::delta:
        case AgentEventKind::reasoning:
            modelOutput = true;
            break;
        case AgentEventKind::toolCall: {
            modelOutput = true;
            auto const& id = event.as<AgentToolCall>()->callId;
            if (calls.contains(id))
                return QStringLiteral("the tool call %1 is announced twice").arg(id) + at;
            calls.insert(id, CallState::announced);
            break;
        }
        case AgentEventKind::toolApprovalRequest: {
            auto const& id = event.as<AgentToolApprovalRequest>()->callId;
            auto it = calls.find(id);
            if (it == calls.end() || *it != CallState::announced)
                return QStringLiteral("the approval request of %1 does not follow its call").arg(id) + at;
            *it = CallState::awaitingApproval;
            break;
        }
        case AgentEventKind::toolResult: {
            auto const& id = event.as<AgentToolResult>()->callId;
            auto it = calls.find(id);
            if (it == calls.end() || *it == CallState::ended)
                return QStringLiteral("the result of %1 has no open call").arg(id) + at;
            *it = CallState::ended;
            break;
        }
        default:
            break;
        }
    }
    bool const terminated = events.back().isTerminal();
    if (ending == RunEnding::terminalEvent && !terminated)
        return QStringLiteral("the run has no terminal event");
    if (ending == RunEnding::subscriberLeft && terminated)
        return QStringLiteral("a run the subscriber left has a terminal event");
    return std::nullopt;
}

} // namespace tessarin::agent::run
