#pragma once

// Whether a failed model request may be sent again, decided from its error text alone (the
// provider clients report every failure as text: status lines, exception names, provider
// error codes, watchdog notes), the sentence a user sees for a final failure, and the wait
// before each new attempt. Pure, and never fails.

#include "app/features/agent/run/run_events.h"

#include <QRandomGenerator>
#include <QString>

#include <chrono>
#include <optional>

namespace tessarin::agent::run {

struct AgentRetryPolicy {
    // The class of a retryable failure, or none for a final one.
    static std::optional<AgentRetryReason> reasonFor(QString const& text);
    static QString friendlyMessage(QString const& text, AgentRetryReason reason);
    // The HTTP status named in the text (100 to 599), or none.
    static std::optional<int> statusFromMessage(QString const& text);
    // The wait before retry `attempt` (1 is the first retry): 2 s, 4 s, 8 s, then 10 s, each
    // with up to a fifth more at random, and at least a Retry-After hint. None when the hint
    // is longer than a minute: the caller gives up instead of waiting.
    static std::optional<std::chrono::milliseconds> delayFor(int attempt,
        std::optional<std::chrono::milliseconds> retryAfter = std::nullopt,
        QRandomGenerator* random = QRandomGenerator::global());
    // A Retry-After hint in the text ("retry-after: 30", "retry after 1500ms", "2 minutes").
    static std::optional<std::chrono::milliseconds> parseRetryAfter(QString const& text);

    static bool isCancelled(QString const& text);
    static bool isMissingSession(QString const& text);
    static bool isAuth(QString const& text);
    static bool isBudgetExhausted(QString const& text);
    static bool isContextOverflow(QString const& text);
    static bool isContentPolicy(QString const& text);
    static bool isInvalidRequest(QString const& text);
    static bool isOffline(QString const& text);
    static bool isTimeout(QString const& text);
    static bool hasRateLimitWords(QString const& text);
};

} // namespace tessarin::agent::run
