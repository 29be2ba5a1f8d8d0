#include "app/packages/agent_harness/json_repair.h"
#include "app/packages/agent_harness/provider_errors.h"
#include "app/packages/agent_harness/sse_decoder.h"

#include <gmock/gmock.h>
#include <random>

namespace tessarin::agent_harness {
namespace {

    std::vector<ServerSentEvent> decodeInPieces(QString const& text, std::vector<qsizetype> const& cuts)
    {
        SseDecoder decoder;
        std::vector<ServerSentEvent> events;
        qsizetype from = 0;
        for (auto cut : cuts) {
            for (auto& e : decoder.feed(QStringView(text).mid(from, cut - from)))
                events.push_back(e);
            from = cut;
        }
        for (auto& e : decoder.feed(QStringView(text).mid(from)))
            events.push_back(e);
        for (auto& e : decoder.finish())
            events.push_back(e);
        return events;
    }

    std::vector<ServerSentEvent> decode(QString const& text) { return decodeInPieces(text, {}); }

    TEST(SseDecoder, JoinsDataLinesAndNamesEvents)
    {
        auto const events = decode(QStringLiteral("data: a\ndata: b\n\nevent: ping\n\n"));
        ASSERT_EQ(events.size(), 2u);
        EXPECT_FALSE(events[0].event.has_value());
        EXPECT_EQ(events[0].data, QStringLiteral("a\nb"));
        EXPECT_EQ(events[1].event, QStringLiteral("ping"));
        EXPECT_EQ(events[1].data, QString());
    }

    TEST(SseDecoder, CommentsAndIgnoredFieldsOnlyReachRawLines)
    {
        auto const events = decode(QStringLiteral(": keep-alive\n\nid: 7\nretry: 10\ndata: x\n\n"));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].data, QStringLiteral("x"));
        EXPECT_EQ(events[0].rawLines, (QStringList { ": keep-alive", "id: 7", "retry: 10", "data: x" }));
    }

    TEST(SseDecoder, OneLeadingSpaceOfAValueIsRemoved)
    {
        auto const events = decode(QStringLiteral("data:v\n\ndata: v\n\ndata:  v\n\ndata\n\n"));
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(events[0].data, QStringLiteral("v"));
        EXPECT_EQ(events[1].data, QStringLiteral("v"));
        EXPECT_EQ(events[2].data, QStringLiteral(" v"));
        EXPECT_EQ(events[3].data, QString());
    }

    TEST(SseDecoder, ByteOrderMarkOnlyAtTheStartIsRemoved)
    {
        auto const events
            = decode(QString(QChar(0xFEFF)) + QStringLiteral("data: a\n\ndata: ") + QChar(0xFEFF) + "b\n\n");
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].data, QStringLiteral("a"));
        EXPECT_EQ(events[1].data, QString(QChar(0xFEFF)) + "b");
    }

    TEST(SseDecoder, UnterminatedLastEventIsDelivered)
    {
        auto const events = decode(QStringLiteral("data: one\n\ndata: two"));
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].data, QStringLiteral("two"));
    }

    TEST(SseDecoder, EverySplitGivesTheSameEvents)
    {
        QString const text = QStringLiteral("event: a\r\ndata: 1\r\n\r\n: c\rdata: 2\r\rdata: 3\n\ndata: é€😀\r\n\r\n");
        auto const whole = decode(text);
        ASSERT_EQ(whole.size(), 4u);
        EXPECT_EQ(whole[1].data, QStringLiteral("2"));
        for (qsizetype cut = 0; cut <= text.size(); ++cut)
            EXPECT_EQ(decodeInPieces(text, { cut }), whole) << "cut at " << cut;
        std::vector<qsizetype> every;
        for (qsizetype i = 1; i < text.size(); ++i)
            every.push_back(i);
        EXPECT_EQ(decodeInPieces(text, every), whole);
    }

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

    TEST(SseDecoder, ManySmallEventsInOneHugeChunkAreNotOversized)
    {
        // A reader that fell behind gets a large chunk at once; the limit is per event, not per
        // chunk.
        QString const event = QStringLiteral("data: ") + QString(1000, QLatin1Char('x')) + QStringLiteral("\n\n");
        QString chunk;
        for (int i = 0; i < 17 * 1024; ++i)
            chunk += event;
        SseDecoder decoder;
        std::vector<ServerSentEvent> events;
        ASSERT_NO_THROW(events = decoder.feed(chunk));
        EXPECT_EQ(events.size(), 17u * 1024u);
    }

    TEST(SseDecoder, KeepsOnlyTheLastRawLines)
    {
        QString text;
        for (int i = 0; i < 100; ++i)
            text += QStringLiteral(": %1\n").arg(i);
        text += QStringLiteral("data: x\n\n");
        auto const events = decode(text);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].rawLines.size(), SseDecoder::kMaxRawLines);
        EXPECT_EQ(events[0].rawLines.back(), QStringLiteral("data: x"));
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
