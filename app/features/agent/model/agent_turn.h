#pragma once

// One turn of a chat as the chat view shows it: a user message or an assistant answer with
// its reasoning, citations, tool calls, retry state and token usage.

#include "app/features/agent/model/message_mention.h"
#include "app/features/agent/model/token_usage.h"
#include "app/features/agent/model/tool_activity.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tessarin::agent::model {

enum class AgentTurnStatus { streaming, done, error, cancelled };

// One progress report of a multi-stage job.
struct AgentSubagentActivity {
    std::int64_t completed = 0;
    std::int64_t total = 0;
    QString label;

    friend bool operator==(AgentSubagentActivity const&, AgentSubagentActivity const&) = default;
};

// Shown while a run waits to send a failed request again.
struct AgentRetryState {
    int attempt = 0;
    int maxAttempts = 0;
    std::optional<QDateTime> retryAt;
    QString reason; // the retry reason's member name
    QString message;

    friend bool operator==(AgentRetryState const&, AgentRetryState const&) = default;
};

// What AgentTurn::copyWith replaces; absent members keep the turn's own. The error is the
// exception: a copy made without one has none.
struct AgentTurnChanges {
    std::optional<QString> text;
    std::optional<QString> reasoning;
    std::optional<QStringList> citations;
    std::optional<QString> error;
    std::optional<AgentTurnStatus> status;
    std::optional<std::vector<AgentToolActivity>> toolActivity;
    std::optional<std::vector<AgentSubagentActivity>> subagentActivity;
    std::optional<bool> compacted;
    std::optional<bool> webSearchActive;
    // Called for the new engine, so that a copy can clear it.
    std::function<std::optional<QString>()> webSearchEngine;
    std::optional<bool> canContinue;
    std::optional<AgentRetryState> retry;
    bool clearRetry = false;
    std::optional<bool> isQueued;
    std::optional<AgentTokenUsage> usage;
};

struct AgentTurn {
    QString id;
    bool isUser = false;
    QString text;
    QString reasoning;
    QStringList citations;
    std::vector<AgentMessageMention> mentions;
    std::optional<QString> error;
    AgentTurnStatus status = AgentTurnStatus::done;
    std::vector<AgentToolActivity> toolActivity;
    std::vector<AgentSubagentActivity> subagentActivity;
    bool compacted = false;
    bool webSearchActive = false;
    bool canContinue = false;
    bool isQueued = false;
    std::optional<QString> webSearchEngine;
    std::optional<AgentRetryState> retry;
    std::optional<QString> model;
    std::optional<AgentTokenUsage> usage;

    // The empty answer a run starts to fill.
    static AgentTurn assistantStreaming(QString const& id);
    // A given usage that names a model also becomes the turn's model; id, isUser and
    // mentions never change.
    AgentTurn copyWith(AgentTurnChanges const& changes) const;

    friend bool operator==(AgentTurn const&, AgentTurn const&) = default;
};

// The totals of a chat's answers up to a boundary.
struct AgentUsageSummary {
    std::int64_t input = 0;
    std::int64_t output = 0;
    std::int64_t reasoning = 0;
    std::int64_t cacheRead = 0;
    std::int64_t cacheWrite = 0;
    std::int64_t cacheWrite1h = 0;
    double costUsd = 0;
    bool costEstimated = false;
    std::optional<AgentTokenUsage> usage;
    std::optional<QString> model;
};

// Sums the answers before the turn with the boundary id (every turn without a boundary, none
// when the boundary is missing). A turn's cost is its turn cost when positive, else its
// request cost; the newest usage with tokens and its model are kept for the context badge.
AgentUsageSummary summarizeAgentUsage(
    std::vector<AgentTurn> const& turns, std::optional<QString> const& boundaryMessageId = std::nullopt);

} // namespace tessarin::agent::model
