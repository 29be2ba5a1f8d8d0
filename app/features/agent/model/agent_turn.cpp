#include "app/features/agent/model/agent_turn.h"

#include <algorithm>

namespace tessarin::agent::model {

AgentTurn AgentTurn::assistantStreaming(QString const& id)
{
    AgentTurn turn;
    turn.id = id;
    turn.status = AgentTurnStatus::streaming;
    return turn;
}

AgentTurn AgentTurn::copyWith(AgentTurnChanges const& changes) const
{
    AgentTurn copy = *this;
    if (changes.text)
        copy.text = *changes.text;
    if (changes.reasoning)
        copy.reasoning = *changes.reasoning;
    if (changes.citations)
        copy.citations = *changes.citations;
    copy.error = changes.error;
    if (changes.status)
        copy.status = *changes.status;
    if (changes.toolActivity)
        copy.toolActivity = *changes.toolActivity;
    if (changes.subagentActivity)
        copy.subagentActivity = *changes.subagentActivity;
    if (changes.compacted)
        copy.compacted = *changes.compacted;
    if (changes.webSearchActive)
        copy.webSearchActive = *changes.webSearchActive;
    if (changes.webSearchEngine)
        copy.webSearchEngine = changes.webSearchEngine();
    if (changes.canContinue)
        copy.canContinue = *changes.canContinue;
    if (changes.clearRetry)
        copy.retry.reset();
    else if (changes.retry)
        copy.retry = changes.retry;
    if (changes.isQueued)
        copy.isQueued = *changes.isQueued;
    if (changes.usage) {
        copy.usage = changes.usage;
        if (changes.usage->model && !changes.usage->model->isEmpty())
            copy.model = changes.usage->model;
    }
    return copy;
}

AgentUsageSummary summarizeAgentUsage(
    std::vector<AgentTurn> const& turns, std::optional<QString> const& boundaryMessageId)
{
    auto end = turns.end();
    if (boundaryMessageId) {
        end = std::find_if(turns.begin(), turns.end(), [&](AgentTurn const& t) { return t.id == *boundaryMessageId; });
        if (end == turns.end())
            return {};
    }
    AgentUsageSummary summary;
    for (auto it = turns.begin(); it != end; ++it) {
        if (it->isUser || !it->usage)
            continue;
        auto const& usage = *it->usage;
        summary.input += usage.input;
        summary.output += usage.output;
        summary.reasoning += usage.reasoning;
        summary.cacheRead += usage.cacheRead;
        summary.cacheWrite += usage.cacheWrite;
        summary.cacheWrite1h += usage.cacheWrite1h;
        bool const ownCost = usage.turnCostUsd > 0;
        summary.costUsd += ownCost ? usage.turnCostUsd : usage.costUsd;
        auto const source = ownCost ? usage.turnCostSource : usage.costSource;
        if (source == TokenCostSource::estimated)
            summary.costEstimated = true;
        if (usage.input + usage.output + usage.cacheRead + usage.cacheWrite > 0) {
            summary.usage = usage;
            summary.model = it->model ? it->model : usage.model;
        }
    }
    return summary;
}

} // namespace tessarin::agent::model
