#include "app/platform/sse/sse_decoder.h"

#include <gmock/gmock.h>

namespace tessarin::sse {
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
            EventTooLargeError);

        // Lines without data are kept for error texts until the next event, so they count too.
        for (char const* prefix : { ": ", "id: ", "retry: " }) {
            SseDecoder lines;
            QString const big = QLatin1String(prefix) + QString(1024 * 1024, QLatin1Char('x')) + "\n";
            EXPECT_THROW(
                {
                    for (int i = 0; i < 17; ++i)
                        lines.feed(big);
                },
                EventTooLargeError)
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

} // namespace
} // namespace tessarin::sse
