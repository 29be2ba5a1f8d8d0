#include "app/features/agent/run/retry_policy.h"

#include "app/features/agent/run/request_shaping.h"

#include <QRegularExpression>

#include <cmath>
#include <initializer_list>

namespace tessarin::agent::run {

namespace {

    using Fragments = std::initializer_list<char const*>;

    bool containsAny(QString const& lower, Fragments fragments)
    {
        for (char const* fragment : fragments)
            if (lower.contains(QLatin1String(fragment)))
                return true;
        return false;
    }

    bool containsBoth(QString const& lower, char const* a, char const* b)
    {
        return lower.contains(QLatin1String(a)) && lower.contains(QLatin1String(b));
    }

    QRegularExpression caseless(char const* pattern)
    {
        return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption);
    }

    constexpr std::chrono::milliseconds longestRetryAfter { 60'000 };

    // The tests over text already lower-cased, so that one classification lowers it once.
    bool isCancelledLower(QString const& lower)
    {
        QString const trimmed = lower.trimmed();
        return trimmed == u"cancelled" || trimmed == u"request was aborted" || lower.contains(QLatin1String("aborted"));
    }

    bool isAuthLower(QString const& lower)
    {
        return isMissingGoSessionError(lower)
            || containsAny(lower,
                { "incorrect api key", "invalid api key", "invalid_api_key", "authentication_error", "permission_error",
                    "permission_denied", "api_key_invalid", "unauthorized" })
            || containsBoth(lower, "forbidden", "api key");
    }

    bool isBudgetExhaustedLower(QString const& lower)
    {
        return containsAny(lower,
                   { "insufficient_quota", "insufficient quota", "usage_not_included", "billing_error",
                       "out of credits", "credit limit", "creditlimitexceeded", "freeusagelimiterror" })
            || containsBoth(lower, "budget", "exceed") || containsBoth(lower, "usage limit", "exhausted");
    }

    bool isContextOverflowLower(QString const& lower)
    {
        return containsAny(lower,
                   { "context_length_exceeded", "context window exceeded", "exceeds the context",
                       "maximum context length", "token limit exceeded", "request_too_large", "context length" })
            || containsBoth(lower, "too many tokens", "context");
    }

    bool isContentPolicyLower(QString const& lower)
    {
        return containsAny(lower,
            { "content_policy", "content policy", "moderation_blocked", "violating our usage policy",
                "blocked by content filtering", "safety system" });
    }

    bool isInvalidRequestLower(QString const& lower)
    {
        return containsAny(lower,
            { "invalid_request", "invalid request", "model_not_found", "model not found", "validationexception",
                "invalid prompt" });
    }

    bool isOfflineLower(QString const& lower)
    {
        return containsAny(lower,
            { "socketexception", "failed host lookup", "connection reset", "connection refused", "connection closed",
                "connection terminated", "connection aborted", "connection timed out", "connection attempt timed out",
                "network is unreachable", "no route to host", "host is unreachable", "host is down", "broken pipe",
                "handshakeexception", "handshake exception", "clientexception", "failed to fetch",
                "xmlhttprequest error", "network_error", "network error", "(connect watchdog)", "zero-byte stall",
                "stream ended without finish_reason" });
    }

    bool isTimeoutLower(QString const& lower) { return containsAny(lower, { "timeoutexception", "timed out" }); }

    bool hasRateLimitWordsLower(QString const& lower)
    {
        return containsAny(lower, { "rate limit", "rate_limit", "too many requests", "429", "throttl" });
    }

} // namespace

bool AgentRetryPolicy::isCancelled(QString const& text) { return isCancelledLower(text.toLower()); }

bool AgentRetryPolicy::isMissingSession(QString const& text) { return isMissingGoSessionError(text); }

bool AgentRetryPolicy::isAuth(QString const& text) { return isAuthLower(text.toLower()); }

bool AgentRetryPolicy::isBudgetExhausted(QString const& text) { return isBudgetExhaustedLower(text.toLower()); }

bool AgentRetryPolicy::isContextOverflow(QString const& text) { return isContextOverflowLower(text.toLower()); }

bool AgentRetryPolicy::isContentPolicy(QString const& text) { return isContentPolicyLower(text.toLower()); }

bool AgentRetryPolicy::isInvalidRequest(QString const& text) { return isInvalidRequestLower(text.toLower()); }

bool AgentRetryPolicy::isOffline(QString const& text) { return isOfflineLower(text.toLower()); }

bool AgentRetryPolicy::isTimeout(QString const& text) { return isTimeoutLower(text.toLower()); }

bool AgentRetryPolicy::hasRateLimitWords(QString const& text) { return hasRateLimitWordsLower(text.toLower()); }

std::optional<int> AgentRetryPolicy::statusFromMessage(QString const& text)
{
    // Tried in this order; a number outside 100..599 lets the next pattern try.
    static QRegularExpression const patterns[] = {
        caseless(R"(^(\d{3})\s*[:\-])"),
        caseless(R"(HTTP(?:\/[\d.]+)?\s+(\d{3})\b)"),
        caseless(R"(status(?:\s*code)?\s*[:=\s]+\s*(\d{3})\b)"),
    };
    QString const trimmed = text.trimmed();
    for (auto const& pattern : patterns) {
        auto const match = pattern.match(trimmed);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        int const status = match.captured(1).toInt(&ok);
        if (ok && status >= 100 && status <= 599)
            return status;
    }
    return std::nullopt;
}

std::optional<AgentRetryReason> AgentRetryPolicy::reasonFor(QString const& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    QString const lower = text.toLower();
    if (isCancelledLower(lower) || isMissingGoSessionError(lower) || isAuthLower(lower) || isBudgetExhaustedLower(lower)
        || isContextOverflowLower(lower) || isContentPolicyLower(lower))
        return std::nullopt;
    bool const transport = isOfflineLower(lower) || isTimeoutLower(lower);
    if (auto const status = statusFromMessage(text)) {
        int const s = *status;
        if (s == 401 || s == 402 || s == 403 || s == 404 || s == 413 || s == 422)
            return std::nullopt;
        if (s == 400) {
            if (!transport)
                return std::nullopt;
        } else if (s == 429) {
            return AgentRetryReason::rateLimit;
        } else if (s == 408 || s == 409 || s == 425 || (s >= 500 && s <= 599)) {
            return AgentRetryReason::server;
        } else if (s >= 400 && s <= 499) {
            return std::nullopt;
        }
    }
    if (isInvalidRequestLower(lower) && !transport)
        return std::nullopt;
    if (hasRateLimitWordsLower(lower))
        return isBudgetExhaustedLower(lower) ? std::nullopt : std::optional(AgentRetryReason::rateLimit);
    if (transport)
        return AgentRetryReason::offline;
    return AgentRetryReason::unknown;
}

QString AgentRetryPolicy::friendlyMessage(QString const& text, AgentRetryReason reason)
{
    switch (reason) {
    case AgentRetryReason::offline:
        return QStringLiteral("No internet connection. Check your connection, then tap Retry.");
    case AgentRetryReason::rateLimit:
        return QStringLiteral("Rate limited (") + text + QStringLiteral("). Wait a moment, then tap Retry.");
    case AgentRetryReason::server:
        return QStringLiteral("Provider temporarily unavailable (") + text + QStringLiteral("). Tap Retry.");
    case AgentRetryReason::unknown:
        break;
    }
    return text;
}

std::optional<std::chrono::milliseconds> AgentRetryPolicy::delayFor(
    int attempt, std::optional<std::chrono::milliseconds> retryAfter, QRandomGenerator* random)
{
    if (retryAfter && *retryAfter > longestRetryAfter)
        return std::nullopt;
    int const n = std::clamp(attempt - 1, 0, 20);
    double const base = std::min(2000.0 * std::pow(2.0, n), 10'000.0);
    double const r = random ? random->generateDouble() : 0.0;
    auto delay = std::chrono::milliseconds(std::int64_t(base) + std::llround(base * 0.2 * r));
    if (retryAfter)
        delay = std::max(delay, *retryAfter);
    return delay;
}

std::optional<std::chrono::milliseconds> AgentRetryPolicy::parseRetryAfter(QString const& text)
{
    static QRegularExpression const pattern
        = caseless(R"(retry[-_\s]?after\s*[:=]?\s*(\d+(?:\.\d+)?)\s*(ms|msec|millis|s|sec|seconds?|m|min|minutes?)?)");
    auto const match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    double const value = match.captured(1).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    QString const unit = match.captured(2).isEmpty() ? QStringLiteral("s") : match.captured(2).toLower();
    double factor = 1000.0;
    if (unit.startsWith(QLatin1String("ms")) || unit.startsWith(QLatin1String("millis")))
        factor = 1.0;
    else if (unit.startsWith(u'm'))
        factor = 60'000.0;
    double const ms = std::round(value * factor);
    // Anything beyond a day is as good as "do not wait"; the cap keeps the cast defined.
    if (ms <= 0)
        return std::nullopt;
    return std::chrono::milliseconds(std::int64_t(std::min(ms, 86'400'000.0)));
}

} // namespace tessarin::agent::run
