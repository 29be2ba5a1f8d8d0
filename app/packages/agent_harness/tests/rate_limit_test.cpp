#include "app/packages/agent_harness/models_endpoint.h"
#include "app/packages/agent_harness/provider_errors.h"
#include "app/packages/agent_harness/rate_limit.h"

#include <QTimeZone>
#include <gmock/gmock.h>

namespace tessarin::agent_harness {
namespace {

    using std::chrono::milliseconds;

    QDateTime const kNow = QDateTime(QDate(2026, 3, 7), QTime(8, 0, 0), QTimeZone::utc());

    TEST(RateLimit, RetryAfterValues)
    {
        struct Case {
            std::optional<QString> value;
            std::optional<qint64> ms;
        };
        Case const cases[] = {
            { QStringLiteral("120"), 120'000 },
            { QStringLiteral(" -5 "), 0 },
            { QStringLiteral("Sat, 07 Mar 2026 09:00:00 GMT"), 3'600'000 },
            { QStringLiteral("sat, 07 MAR 2026 07:00:00 GMT"), 0 },
            { QStringLiteral("2026-03-07T08:00:30Z"), 30'000 },
            { QStringLiteral("soon"), std::nullopt },
            { std::nullopt, std::nullopt },
        };
        for (auto const& c : cases) {
            auto const d = parseRetryAfter(c.value, kNow);
            EXPECT_EQ(d ? std::optional(d->count()) : std::nullopt, c.ms) << c.value.value_or("none").toStdString();
        }
    }

    TEST(RateLimit, OnlyStatus429GivesARecord)
    {
        EXPECT_FALSE(parseRateLimitInfo("{}", { { "Retry-After", "5" } }, 503, kNow));
        auto const info = parseRateLimitInfo("", { { "retry-after", "0" } }, 429, kNow);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->toJson(), (nlohmann::ordered_json { { "retryAfterMs", 0 } }));
        EXPECT_TRUE(
            formatRateLimitMessage(*info, kNow).startsWith(QStringLiteral("Rate limit reached. Try again later.\n")));
    }

    TEST(RateLimit, MessagesFromTheErrorObject)
    {
        auto const inSeconds
            = parseRateLimitInfo(R"({"error":{"type":"rate_limit","resets_in_seconds":"90"}})", {}, 429, kNow);
        ASSERT_TRUE(inSeconds);
        EXPECT_EQ(formatRateLimitMessage(*inSeconds, kNow),
            QStringLiteral(
                "Rate limit reached. Try again in 1 min.\nNext: switch to a model or provider with available quota "
                "(/model in the CLI, or provider settings in the app)."));

        qint64 const resetsAt = kNow.addSecs(7200).toSecsSinceEpoch();
        auto const plan = parseRateLimitInfo(
            QStringLiteral(R"({"plan_type":"plus","resets_at":%1,"eligible_promo":"double"})").arg(resetsAt), {}, 429,
            kNow);
        ASSERT_TRUE(plan);
        QString const text = formatRateLimitMessage(*plan, kNow);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Plus plan limit reached. Resets ")
            + formatResetStamp(*plan->resetsAt) + QStringLiteral(" — in 2 hours. Promo available: double.\n")))
            << text.toStdString();
        EXPECT_EQ(plan->toJson()["resetsAt"], resetsAt * 1000);

        auto const garbled = parseRateLimitInfo(R"({"resets_at": "soon", "type": 5})", {}, 429, kNow);
        ASSERT_TRUE(garbled);
        EXPECT_FALSE(garbled->resetsAt);
        EXPECT_FALSE(garbled->errorType);
    }

    TEST(RateLimit, AResetTimeNoDateCanHoldIsIgnored)
    {
        auto const far = parseRateLimitInfo(R"({"resets_at": 9223372036854775807})", {}, 429, kNow);
        ASSERT_TRUE(far);
        EXPECT_FALSE(far->resetsAt);
        EXPECT_EQ(formatRateLimitMessage(*far, kNow),
            QStringLiteral(
                "Rate limit reached. Try again later.\nNext: switch to a model or provider with available quota "
                "(/model in the CLI, or provider settings in the app)."));
        EXPECT_EQ(formatResetStamp(QDateTime()), QString());
    }

    TEST(RateLimit, Countdowns)
    {
        struct Case {
            qint64 seconds;
            char const* text;
        };
        Case const cases[] = { { 59, "in 59 sec" }, { 60, "in 1 min" }, { 3599, "in 59 min" }, { 3600, "in 1 hour" },
            { 86399, "in 23 hours" }, { 86400, "in 1 day" }, { 3 * 86400, "in 3 days" } };
        for (auto const& c : cases)
            EXPECT_EQ(formatHumanCountdown(milliseconds(c.seconds * 1000 + 999)), QString::fromUtf8(c.text));
    }

    TEST(RateLimit, ResetStampIsLocalTime)
    {
        QDateTime const local(QDate(2026, 3, 7), QTime(9, 5));
        EXPECT_EQ(formatResetStamp(local.toUTC()), QStringLiteral("March 7, 09:05"));
    }

    TEST(ModelsEndpoint, ReadsEveryDialect)
    {
        auto const a = parseModelsResponse(R"({"data":[{"id":"zeta"},{"id":"alpha","context_length":8192.4}]})");
        EXPECT_EQ(a.ids, (QStringList { "alpha", "zeta" }));
        EXPECT_EQ(a.contextWindows.value("alpha"), 8192);
        EXPECT_TRUE(a.outputLimits.isEmpty());

        auto const b = parseModelsResponse(
            R"({"models":[{"name":"m","limits":{"max_total_tokens":1000,"max_prompt_tokens":4000,"max_completion_tokens":512}}]})");
        EXPECT_EQ(b.contextWindows.value("m"), 4000);
        EXPECT_EQ(b.outputLimits.value("m"), 512);

        auto const c = parseModelsResponse(R"({"data":[
        {"id":"zero","context_length":0,"context_window":32000},
        {"id":"top","max_completion_tokens":null,"top_provider":{"max_completion_tokens":4096}},
        {"id":"","name":"skipped"},
        {"id":"dup","context_length":1},{"id":"dup","context_length":2}]})");
        EXPECT_EQ(c.ids, (QStringList { "dup", "dup", "top", "zero" }));
        EXPECT_FALSE(c.contextWindows.contains("zero"));
        EXPECT_EQ(c.outputLimits.value("top"), 4096);
        EXPECT_EQ(c.contextWindows.value("dup"), 2);

        EXPECT_TRUE(parseModelsResponse("[1,2]").ids.isEmpty());
        EXPECT_THROW(parseModelsResponse("<html>"), FormatError);
    }

    TEST(ModelsEndpoint, VisionGuess)
    {
        struct Case {
            char const* id;
            bool vision;
        };
        Case const cases[] = { { "my-vision-model", true }, { "GPT-4O-mini", true }, { "Qwen/qwen2.5-VL-72b", true },
            { "text-embedding-vision", false }, { "google/gemma-3-1b-it", false }, { "mistral-large", false },
            { "", false } };
        for (auto const& c : cases)
            EXPECT_EQ(modelIdSuggestsVision(QString::fromUtf8(c.id)), c.vision) << c.id;
        EXPECT_EQ(inputModalitiesFor("claude-sonnet-4"), (QStringList { "text", "image" }));
        EXPECT_EQ(inputModalitiesFor("llama-3.1-8b"), (QStringList { "text" }));
    }

} // namespace
} // namespace tessarin::agent_harness
