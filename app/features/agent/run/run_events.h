#pragma once

// The events of one run of the assistant: one user message answered by the model with all
// the tool calls it makes. A run is a lazily started, single-subscriber stream of these;
// it ends after its first terminal event (AgentDone or AgentError), when the subscriber
// drops the stream (the producer stops at its next event), or with an escaped exception.

#include "app/features/agent/model/token_usage.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <qcoro/qcoroasyncgenerator.h>

#include <chrono>
#include <optional>
#include <variant>
#include <vector>

namespace tessarin::agent::run {

enum class AgentRetryReason { offline, rateLimit, server, unknown };
QString agentRetryReasonName(AgentRetryReason reason);

// How a run reaches the web: not at all, through a search tool, or by the provider itself.
enum class WebAccessMode { off, tool, native };

struct AgentStart {
    friend bool operator==(AgentStart const&, AgentStart const&) = default;
};

// The complete answer text of the current model request so far, not an increment.
struct AgentDelta {
    QString text;
    friend bool operator==(AgentDelta const&, AgentDelta const&) = default;
};

// The run's reasoning so far: earlier requests' thinking, then the current request's.
struct AgentReasoning {
    QString text;
    friend bool operator==(AgentReasoning const&, AgentReasoning const&) = default;
};

struct AgentToolCall {
    QString tool;
    QString argsPreview;
    QString callId;
    QString argsFull;
    QDateTime createdAt;
    friend bool operator==(AgentToolCall const&, AgentToolCall const&) = default;
};

struct AgentToolApprovalRequest {
    QString callId;
    QString tool;
    QString argsFull;
    QString tierLabel;
    bool critical = false;
    friend bool operator==(AgentToolApprovalRequest const&, AgentToolApprovalRequest const&) = default;
};

struct AgentToolResult {
    QString tool;
    bool ok = false;
    QString resultPreview;
    QString callId;
    QString resultFull;
    QString error;
    bool denied = false;
    QDateTime completedAt;
    friend bool operator==(AgentToolResult const&, AgentToolResult const&) = default;
};

// The current request failed and will be sent again. Both events around a wait for the
// network carry the same attempt; the delay is absent while the run waits.
struct AgentRetry {
    int attempt = 0;
    int maxAttempts = 0;
    std::optional<std::chrono::milliseconds> delay;
    AgentRetryReason reason = AgentRetryReason::unknown;
    QString message;
    friend bool operator==(AgentRetry const&, AgentRetry const&) = default;
};

struct AgentWebSearch {
    std::optional<QString> engine;
    int maxResults = 0;
    WebAccessMode mode = WebAccessMode::native;
    friend bool operator==(AgentWebSearch const&, AgentWebSearch const&) = default;
};

struct AgentWebSearchFailed {
    QString message;
    friend bool operator==(AgentWebSearchFailed const&, AgentWebSearchFailed const&) = default;
};

struct AgentSubagentProgress {
    int completed = 0;
    int total = 0;
    QString label;
    friend bool operator==(AgentSubagentProgress const&, AgentSubagentProgress const&) = default;
};

// Terminal: the run failed, or with the message "Cancelled" exactly, was cancelled.
struct AgentError {
    static inline QString const cancelledMessage = QStringLiteral("Cancelled");

    QString message;
    std::optional<int> statusCode;

    bool isCancellation() const { return message == cancelledMessage; }
    friend bool operator==(AgentError const&, AgentError const&) = default;
};

// Terminal: the run's answer.
struct AgentDone {
    QString text;
    QStringList sources;
    QString reasoning;
    QStringList citations;
    bool compacted = false;
    bool canContinue = false;
    std::optional<model::AgentTokenUsage> usage;
    friend bool operator==(AgentDone const&, AgentDone const&) = default;
};

enum class AgentEventKind {
    start,
    delta,
    reasoning,
    toolCall,
    toolApprovalRequest,
    toolResult,
    retry,
    webSearch,
    webSearchFailed,
    subagentProgress,
    error,
    done,
};

// The closed set of events; the alternatives are in the order of AgentEventKind.
using AgentStreamEventValue
    = std::variant<AgentStart, AgentDelta, AgentReasoning, AgentToolCall, AgentToolApprovalRequest, AgentToolResult,
        AgentRetry, AgentWebSearch, AgentWebSearchFailed, AgentSubagentProgress, AgentError, AgentDone>;

class AgentStreamEvent : public AgentStreamEventValue {
public:
    using AgentStreamEventValue::AgentStreamEventValue;

    AgentEventKind kind() const { return AgentEventKind(index()); }
    bool isTerminal() const { return kind() == AgentEventKind::error || kind() == AgentEventKind::done; }
    template <class E> E const* as() const { return std::get_if<E>(static_cast<AgentStreamEventValue const*>(this)); }
};

// One run: nothing happens until the subscriber first awaits it, and destroying it stops the
// producer at its next event.
using AgentRunStream = QCoro::AsyncGenerator<AgentStreamEvent>;

// How the stream of a recorded run ended.
enum class RunEnding { terminalEvent, subscriberLeft };

// Checks the order every producer keeps: AgentStart first; at most one AgentWebSearch,
// before any model output; each tool call announced before its approval request and its
// one result; exactly one terminal event, last (none when the subscriber left). The first
// broken rule as a sentence, or none.
std::optional<QString> agentRunOrderViolation(
    std::vector<AgentStreamEvent> const& events, RunEnding ending = RunEnding::terminalEvent);

} // namespace tessarin::agent::run
