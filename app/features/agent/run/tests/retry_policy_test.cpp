#include "app/features/agent/run/retry_policy.h"

#include <gtest/gtest.h>

using namespace tessarin::agent::run;
using std::chrono::milliseconds;

namespace {

std::optional<AgentRetryReason> const final = std::nullopt;

TEST(AgentRetryPolicy, ClassifiesErrorTexts)
{
    struct Case {
        char const* text;
        std::optional<AgentRetryReason> reason;
    };
    Case const cases[] = {
        { "", final },
        { "   ", final },
        { "Cancelled", final },
        { "Request was aborted", final },
        { "MissingSessionId: no session", final },
        { "401: Unauthorized", final },
        { "Incorrect API key provided", final },
        { "403 forbidden: bad API key", final },
        { "429: insufficient_quota", final },
        { "rate limit hit, budget exceeded", final },
        { "context_length_exceeded", final },
        { "blocked by content filtering", final },
        { "HTTP/1.1 503 Service Unavailable", AgentRetryReason::server },
        { "request failed with status code: 408", AgentRetryReason::server },
        { "500 - internal", AgentRetryReason::server },
        { "409: conflict", AgentRetryReason::server },
        { "429: slow down", AgentRetryReason::rateLimit },
        { "400: invalid_request_error", final },
        { "400: connection reset by peer", AgentRetryReason::offline },
        { "400: bad input", final },
        { "404: model not found", final },
        { "413: too big", final },
        { "418: teapot", final },
        { "invalid_request: model_not_found", final },
        { "invalid request, connection timed out", AgentRetryReason::offline },
        { "Too Many Requests", AgentRetryReason::rateLimit },
        { "provider is throttling", AgentRetryReason::rateLimit },
        { "SocketException: Failed host lookup: 'api.x'", AgentRetryReason::offline },
        { "TimeoutException after 0:00:30", AgentRetryReason::offline },
        { "HTTP 200 but stream ended without finish_reason", AgentRetryReason::offline },
        { "something odd happened", AgentRetryReason::unknown },
        { "999: weird", AgentRetryReason::unknown },
    };
    for (auto const& c : cases)
        EXPECT_EQ(AgentRetryPolicy::reasonFor(QString::fromUtf8(c.text)), c.reason) << c.text;
}

TEST(AgentRetryPolicy, StatusPatternsAreTriedInOrder)
{
    EXPECT_EQ(AgentRetryPolicy::statusFromMessage(" 429 - slow"), 429);
    EXPECT_EQ(AgentRetryPolicy::statusFromMessage("http/2 502 bad gateway"), 502);
    EXPECT_EQ(AgentRetryPolicy::statusFromMessage("Status=504"), 504);
    // A first match out of range lets the next pattern decide.
    EXPECT_EQ(AgentRetryPolicy::statusFromMessage("999: x, status 503"), 503);
    EXPECT_EQ(AgentRetryPolicy::statusFromMessage("no status here"), std::nullopt);
    EXPECT_EQ(AgentRetryPolicy::statusFromMessage("status 5030"), std::nullopt);
}

TEST(AgentRetryPolicy, FriendlyTexts)
{
    EXPECT_EQ(AgentRetryPolicy::friendlyMessage("x", AgentRetryReason::offline),
        "No internet connection. Check your connection, then tap Retry.");
    EXPECT_EQ(AgentRetryPolicy::friendlyMessage("429", AgentRetryReason::rateLimit),
        "Rate limited (429). Wait a moment, then tap Retry.");
    EXPECT_EQ(AgentRetryPolicy::friendlyMessage("503", AgentRetryReason::server),
        "Provider temporarily unavailable (503). Tap Retry.");
    EXPECT_EQ(AgentRetryPolicy::friendlyMessage("odd", AgentRetryReason::unknown), "odd");
}

TEST(AgentRetryPolicy, BackOffStaysWithinItsBounds)
{
    QRandomGenerator random(42);
    struct Bound {
        int attempt;
        qint64 low, high;
    };
    for (auto const& b : { Bound { 1, 2000, 2400 }, Bound { 2, 4000, 4800 }, Bound { 3, 8000, 9600 },
             Bound { 4, 10000, 12000 }, Bound { 30, 10000, 12000 }, Bound { -3, 2000, 2400 } })
        for (int i = 0; i < 200; ++i) {
            auto delay = AgentRetryPolicy::delayFor(b.attempt, std::nullopt, &random);
            ASSERT_TRUE(delay);
            EXPECT_GE(delay->count(), b.low) << b.attempt;
            EXPECT_LE(delay->count(), b.high) << b.attempt;
        }
    EXPECT_EQ(AgentRetryPolicy::delayFor(1, milliseconds(30'000), &random), milliseconds(30'000));
    EXPECT_EQ(AgentRetryPolicy::delayFor(1, milliseconds(120'000), &random), std::nullopt);
}

TEST(AgentRetryPolicy, RetryAfterForms)
{
    EXPECT_EQ(AgentRetryPolicy::parseRetryAfter("429: Retry-After: 30"), milliseconds(30'000));
    EXPECT_EQ(AgentRetryPolicy::parseRetryAfter("retry after 1500 ms"), milliseconds(1500));
    EXPECT_EQ(AgentRetryPolicy::parseRetryAfter("retry_after=2 minutes"), milliseconds(120'000));
    EXPECT_EQ(AgentRetryPolicy::parseRetryAfter("RetryAfter 1.5s"), milliseconds(1500));
    EXPECT_EQ(AgentRetryPolicy::parseRetryAfter("retry-after: 0"), std::nullopt);
    EXPECT_EQ(AgentRetryPolicy::parseRetryAfter("retry later"), std::nullopt);
    EXPECT_EQ(AgentRetryPolicy::parseRetryAfter("retry-after: 99999999999999999999999 minutes")->count(), 86'400'000);
}

} // namespace
