#include "app/packages/agent_harness/read/line_window.h"
#include "app/packages/agent_harness/read/selectors.h"

#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    QString rangesText(ReadSelector const& selector)
    {
        if (isRawSelector(selector))
            return QStringLiteral("raw");
        auto const* lines = lineSelector(selector);
        if (!lines)
            return QStringLiteral("none");
        QStringList parts;
        for (auto const& range : lines->ranges)
            parts << range.text();
        return parts.join(u',') + (lines->raw ? QStringLiteral(" raw") : QString());
    }

    TEST(ReadSelectors, SplitsPathsAtTheirLastSelector)
    {
        struct Case {
            char const* argument;
            char const* path;
            char const* selector; // null: none
        } const cases[] = {
            { "notes.md:50-100", "notes.md", "50-100" },
            { "notes.md:5-16,960-973", "notes.md", "5-16,960-973" },
            { "log.txt:raw:1-40", "log.txt", "raw:1-40" },
            { "log.txt:1-40:RAW", "log.txt", "1-40:RAW" },
            { "f.txt:a:raw", "f.txt:a", "raw" },
            { "f.txt:5+", "f.txt:5+", nullptr },
            { "f.txt", "f.txt", nullptr },
            { ":12", ":12", nullptr },
            { "C:\\x.txt:3", "C:\\x.txt", "3" },
            { "f.txt:L10..L20", "f.txt", "L10..L20" },
        };
        for (auto const& c : cases) {
            SplitReadPath const split = splitPathAndSel(QString::fromUtf8(c.argument));
            EXPECT_EQ(split.path, QString::fromUtf8(c.path)) << c.argument;
            EXPECT_EQ(split.selector,
                c.selector ? std::optional<QString>(QString::fromUtf8(c.selector)) : std::optional<QString> {})
                << c.argument;
        }
    }

    TEST(ReadSelectors, ParsesAndMergesRanges)
    {
        struct Case {
            char const* selector;
            char const* want; // ranges, or "error: …"
        } const cases[] = {
            { "L10..L20", "10-20" },
            { "10..", "10-" },
            { "10-", "10-" },
            { "10", "10-" },
            { "3+3", "3-5" },
            { "3-3", "3-3" },
            { "20-30,1-5,6-8,25-", "1-8,20-" },
            { "1-3,5-6", "1-3,5-6" },
            { "1-3,4-6", "1-6" },
            { "raw:50-100", "50-100 raw" },
            { "50-100:RAW", "50-100 raw" },
            { "raw", "raw" },
            { "x:raw", "none" },
            { "5-3", "error: Invalid range 5-3: end must be >= start." },
            { "5+0", "error: Invalid range 5+0: count must be >= 1." },
            { "0", "error: Line selector 0 is invalid; lines are 1-indexed. Use :1." },
            { "raw:raw",
                "error: Invalid selector ':raw:raw'. Use :N, :N-M, :N+K, :N- (open-ended), a comma-separated list of "
                "ranges, :raw, or a range combined with raw (e.g. :raw:50-100)." },
            { "-5:raw",
                "error: Invalid selector ':-5:raw'. Use :N, :N-M, :N+K, :N- (open-ended), a comma-separated list of "
                "ranges, :raw, or a range combined with raw (e.g. :raw:50-100)." },
            { "99999999999999999999",
                "error: Line number 99999999999999999999 is too large; use a smaller line number." },
        };
        for (auto const& c : cases) {
            auto parsed = parseSel(QString::fromUtf8(c.selector));
            QString const got = parsed ? rangesText(*parsed) : QStringLiteral("error: ") + parsed.error();
            EXPECT_EQ(got, QString::fromUtf8(c.want)) << c.selector;
        }
        EXPECT_TRUE(isNoSelector(parseSel(std::nullopt).value()));
        EXPECT_TRUE(isNoSelector(parseSel(QString()).value()));
    }

    std::vector<QString> numberedLines(int count)
    {
        std::vector<QString> lines;
        for (int i = 1; i <= count; ++i)
            lines.push_back(QStringLiteral("line %1").arg(i));
        return lines;
    }

    struct Text {
        QString text;
        std::vector<QStringView> lines;
        explicit Text(QString t)
            : text(std::move(t))
            , lines(splitTextLines(text))
        {
        }
        LineSource source() const { return linesOf(lines); }
    };

    Text tenLines(bool trailingFeed = false)
    {
        QStringList lines;
        for (int i = 1; i <= 10; ++i)
            lines << QString::number(i);
        return Text(lines.join(u'\n') + (trailingFeed ? "\n" : ""));
    }

    TEST(LineWindows, OffsetsLimitsAndTheirNotices)
    {
        Text const text = tenLines(true); // 11 lines: the last is empty
        auto select = [&](std::optional<qint64> offset, std::optional<qint64> limit) {
            auto got = selectAndTruncate(text.source(), "file", false, offset, limit);
            return got ? got->text : QStringLiteral("error: ") + got.error();
        };
        EXPECT_EQ(select(std::nullopt, 10),
            "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n\n[1 more lines in file. Use offset=11 to continue.]");
        EXPECT_EQ(select(0, 2), select(1, 2));
        EXPECT_EQ(select(3, 2), "3\n4\n\n[7 more lines in file. Use offset=5 to continue.]");
        EXPECT_EQ(select(11, std::nullopt), "");
        EXPECT_EQ(select(10, std::nullopt), "10\n");
        EXPECT_EQ(select(12, std::nullopt), "error: Offset 12 is beyond end of file (11 lines total)");
        EXPECT_EQ(select(std::nullopt, 0), "\n\n[11 more lines in file. Use offset=1 to continue.]");
        EXPECT_TRUE(select(std::nullopt, -1).startsWith("error: "));
        // Raw and an open window give the text alone.
        auto raw = selectAndTruncate(text.source(), "file", true, 3, 2);
        EXPECT_EQ(raw->text, "3\n4");
        auto numbered = selectAndTruncate(text.source(), "file", false, 9, std::nullopt, true);
        EXPECT_EQ(numbered->text, "9:9\n10:10\n11:");
        EXPECT_EQ(numbered->firstLine, 9);
    }

    TEST(LineWindows, HeadTruncationByLinesAndBytes)
    {
        QStringList many;
        for (int i = 1; i <= 2500; ++i)
            many << QString::number(i);
        Text const long_(many.join(u'\n'));
        auto byLines = selectAndTruncate(long_.source(), "file", false, std::nullopt, std::nullopt);
        EXPECT_TRUE(byLines->text.endsWith("\n2000\n\n[Showing lines 1-2000 of 2500. Use offset=2001 to continue.]"));
        EXPECT_EQ(byLines->lineCount, 2000);
        auto fromOffset = selectAndTruncate(long_.source(), "file", false, 101, std::nullopt);
        EXPECT_TRUE(fromOffset->text.endsWith("[Showing lines 101-2100 of 2500. Use offset=2101 to continue.]"));

        QStringList wide;
        for (int i = 0; i < 100; ++i)
            wide << QString(1000, u'x');
        Text const wideText(wide.join(u'\n'));
        auto byBytes = selectAndTruncate(wideText.source(), "file", false, std::nullopt, std::nullopt);
        EXPECT_TRUE(
            byBytes->text.endsWith("\n\n[Showing lines 1-51 of 100 (50.0KB limit). Use offset=52 to continue.]"));
        auto rawBytes = selectAndTruncate(wideText.source(), "file", true, std::nullopt, std::nullopt);
        EXPECT_EQ(rawBytes->lineCount, 51);
        EXPECT_FALSE(rawBytes->text.contains(u'['));

        Text const oneLong(QString(60000, u'a') + "\nshort");
        auto first = selectAndTruncate(oneLong.source(), "file", false, std::nullopt, std::nullopt, false, "big.txt");
        EXPECT_EQ(
            first->text, "[Line 1 is 58.6KB, exceeds 50.0KB limit. Use bash: sed -n '1p' big.txt | head -c 51200]");
        auto firstRaw = selectAndTruncate(oneLong.source(), "file", true, std::nullopt, std::nullopt, false, "big.txt");
        EXPECT_EQ(firstRaw->text, QString(51200, u'a'));
        // The cut never splits a UTF-8 sequence.
        Text const accents(QString(30000, QChar(0xE9)));
        auto cut = selectAndTruncate(accents.source(), "file", true, std::nullopt, std::nullopt);
        EXPECT_EQ(cut->text, QString(25600, QChar(0xE9)));
    }

    TEST(LineWindows, TruncateHeadCountsLinesWithoutTheTrailingFeed)
    {
        EXPECT_EQ(truncateHead("").totalLines, 0);
        EXPECT_EQ(truncateHead("a\n").totalLines, 1);
        Truncation const plain = truncateHead("a\nb");
        EXPECT_FALSE(plain.truncated);
        EXPECT_EQ(plain.outputLines, 2);
        // Only the trailing line feed is past the byte limit: truncated, every line kept.
        Truncation const edge = truncateHead(QString(51200, u'x') + "\n");
        EXPECT_TRUE(edge.truncated);
        EXPECT_EQ(edge.outputLines, 1);
        EXPECT_EQ(edge.truncatedBy, TruncatedBy::bytes);
        Truncation const unlimited = truncateHead(QStringList(5000, "x").join(u'\n'), std::nullopt);
        EXPECT_FALSE(unlimited.truncated);
    }

    TEST(LineWindows, MultiRangeBlocksAndNotes)
    {
        Text const text = tenLines();
        MultiRangeText const plain
            = formatMultiRange(text.source(), "file", false, { LineRange { 2, 3 }, LineRange { 20, 25 } }, false);
        EXPECT_EQ(plain.text, "2\n3\n[Range 20-25 is beyond end of file (10 lines total); skipped]");
        EXPECT_FALSE(plain.shownLines);

        MultiRangeText const numbered = formatMultiRange(
            text.source(), "file", true, { LineRange { 1, 2 }, LineRange { 9, std::nullopt } }, false);
        EXPECT_EQ(numbered.text, "1:1\n2:2\n\n…\n\n9:9\n10:10");
        EXPECT_EQ(numbered.shownLines, (std::vector<qint64> { 1, 2, 9, 10 }));
        MultiRangeText const raw = formatMultiRange(
            text.source(), "file", true, { LineRange { 1, 1 }, LineRange { 30, std::nullopt } }, true);
        EXPECT_EQ(raw.text, "1\n[Range 30 is beyond end of file (10 lines total); skipped]");

        QStringList many;
        for (int i = 1; i <= 3000; ++i)
            many << QString::number(i);
        Text const big(many.join(u'\n'));
        MultiRangeText const cut
            = formatMultiRange(big.source(), "file", true, { LineRange { 1, 1500 }, LineRange { 2001, 2600 } }, false);
        EXPECT_TRUE(cut.text.endsWith(
            "\n\n[Output truncated: showing 2000 of 2103 selected lines. Use narrower ranges to continue.]"));
        EXPECT_EQ(cut.shownLines->size(), 1500u + 497u);
        EXPECT_EQ(cut.shownLines->back(), 2497);
    }

    TEST(LineWindows, SingleRangeWindowReportsAStartPastTheEnd)
    {
        auto const selector = parseSel(QStringLiteral("30-40")).value();
        auto window = singleRangeWindow(selector, 10, std::nullopt, std::nullopt);
        ASSERT_FALSE(window);
        EXPECT_EQ(window.error(),
            "Line 30 is beyond end of file (10 lines total). Use :1 to read from the start, or :10 to read the last "
            "line.");
        auto inside = singleRangeWindow(parseSel(QStringLiteral("3+4")).value(), 10, 1, 2);
        EXPECT_EQ(inside->offset, 3);
        EXPECT_EQ(inside->limit, 4);
        auto none = singleRangeWindow(ReadSelectorNone {}, 10, 5, 6);
        EXPECT_EQ(none->offset, 5);
        auto raw = singleRangeWindow(ReadSelectorRaw {}, 10, 5, 6);
        EXPECT_FALSE(raw->offset);
    }

} // namespace
} // namespace tessarin::agent_harness
