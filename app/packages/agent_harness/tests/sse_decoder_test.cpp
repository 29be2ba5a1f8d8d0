#include "app/packages/agent_harness/json_repair.h"
#include "app/packages/agent_harness/provider_errors.h"
#include "app/packages/agent_harness/sse_decoder.h"

#include <gmock/gmock.h>

namespace tessarin::agent_harness {
namespace {

    // The App's decoder refuses an oversized event; the harness reports it as a format fault.
    TEST(SseDecoder, AnOversizedEventFailsTheStream)
    {
        SseDecoder decoder;
        QString const chunk = QStringLiteral("data: ") + QString(1024 * 1024, QLatin1Char('x')) + "\n";
        EXPECT_THROW(
            {
                for (int i = 0; i < 17; ++i)
                    decoder.feed(chunk);
            },
            FormatError);

        // Lines without data are kept for error texts until the next event, so they count too.
        for (char const* prefix : { ": ", "id: ", "retry: " }) {
            SseDecoder lines;
            QString const big = QLatin1String(prefix) + QString(1024 * 1024, QLatin1Char('x')) + "\n";
            EXPECT_THROW(
                {
                    for (int i = 0; i < 17; ++i)
                        lines.feed(big);
                },
                FormatError)
                << prefix;
        }
    }

    TEST(StrictUtf8Decoder, JoinsSplitSequencesAndRejectsMalformedBytes)
    {
        QByteArray const bytes = QStringLiteral("é😀").toUtf8();
        StrictUtf8Decoder decoder;
        QString text;
        for (char c : bytes)
            text += decoder.decode(QByteArrayView(&c, 1));
        EXPECT_NO_THROW(decoder.finish());
        EXPECT_EQ(text, QStringLiteral("é😀"));

        StrictUtf8Decoder bad;
        EXPECT_THROW(bad.decode(QByteArrayView("\xff\xfe", 2)), FormatError);
        StrictUtf8Decoder cut;
        cut.decode(QByteArrayView("\xe2\x82", 2));
        EXPECT_THROW(cut.finish(), FormatError);
    }

    TEST(JsonRepair, ValidJsonIsUnchanged)
    {
        QString const text = QStringLiteral(R"({"a":"x\"y\\z\u00e9\n","b":[1,2]})");
        EXPECT_EQ(repairJson(text), text);
    }

    TEST(JsonRepair, EscapesControlCharactersAndLoneBackslashes)
    {
        EXPECT_EQ(repairJson(QStringLiteral("{\"a\":\"1\n2\t3\x01\"}")), QStringLiteral(R"({"a":"1\n2\t3\u0001"})"));
        auto const value = parseJsonWithRepair(QStringLiteral("{\"p\":\"C:\\q\nx\"}"));
        EXPECT_EQ(value["p"], "C:\\q\nx");
        // A trailing lone backslash is doubled; a \u without four hex digits stays invalid.
        EXPECT_EQ(repairJson(QStringLiteral("\"a\\")), QStringLiteral("\"a\\\\"));
        EXPECT_THROW(parseJsonWithRepair(QStringLiteral(R"({"a":"\u12"})")), FormatError);
    }

    TEST(JsonRepair, StreamingParseNeverFails)
    {
        struct Case {
            char const* text;
            Json expected;
        };
        Case const cases[] = {
            { "", Json::object() },
            { "   ", Json::object() },
            { "[1,2]", Json::object() },
            { "42", Json::object() },
            { "{\"a\": 1", Json::object() },
            { "{\"a\": \"x\ty\"}", Json { { "a", "x\ty" } } },
            { "{\"a\": {\"b\": [true, null]}}", Json { { "a", Json { { "b", Json::array({ true, nullptr }) } } } } },
        };
        for (auto const& c : cases)
            EXPECT_EQ(parseStreamingJson(QString::fromUtf8(c.text)), c.expected) << c.text;
    }

    TEST(JsonRepair, DeepNestingIsRefused)
    {
        QString deep = QString(1000, QLatin1Char('[')) + QString(1000, QLatin1Char(']'));
        EXPECT_THROW(parseJsonStrict(QStringView(deep)), FormatError);
        EXPECT_EQ(parseStreamingJson(QStringLiteral("{\"a\":") + deep + "}"), Json::object());
    }

} // namespace
} // namespace tessarin::agent_harness
