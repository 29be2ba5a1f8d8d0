#include "app/packages/agent_harness/hashline/format.h"
#include "app/packages/agent_harness/hashline/snapshots.h"

#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    QString tagOfBytes(QByteArray const& bytes)
    {
        return QStringLiteral("%1")
            .arg(xxHash32(bytes.constData(), std::size_t(bytes.size())) & 0xFFFF, 4, 16, QLatin1Char('0'))
            .toUpper();
    }

    TEST(Hashline, Xxh32PublishedVectors)
    {
        EXPECT_EQ(xxHash32("", 0), 0x02CC5D05U);
        EXPECT_EQ(xxHash32("abc", 3), 0x32D153FFU);
        char const* const long_ = "Nobody inspects the spammish repetition";
        EXPECT_EQ(xxHash32(long_, std::strlen(long_)), 0xE2293B2FU);
    }

    TEST(Hashline, TagsIgnoreTrailingBlanksAndLineEndKindsOnly)
    {
        EXPECT_EQ(computeFileHash(QString()), QStringLiteral("5D05"));
        EXPECT_EQ(computeFileHash(QStringLiteral("abc")), QStringLiteral("53FF"));
        EXPECT_EQ(computeFileHash(QStringLiteral("abc \t\r")), QStringLiteral("53FF"));
        EXPECT_EQ(computeFileHash(QStringLiteral("a \nb\t\n")), tagOfBytes("a\nb\n"));
        EXPECT_NE(computeFileHash(QStringLiteral("a\nb\n")), computeFileHash(QStringLiteral("a\nb")));
        EXPECT_EQ(
            computeFileHash(normalizeToLF(QStringLiteral("a\r\nb\r\n"))), computeFileHash(QStringLiteral("a\nb\n")));
        EXPECT_EQ(computeFileHash(QStringLiteral("a  b")), tagOfBytes("a  b")) << "inner blanks count";
        EXPECT_EQ(computeFileHash(QStringLiteral("é")), tagOfBytes("\xC3\xA9")) << "hashed as UTF-8";
        for (int i = 0; i < 200; ++i)
            EXPECT_EQ(computeFileHash(QString::number(i)).size(), 4) << "four digits always";
    }

    TEST(Hashline, ViewAndNormalisation)
    {
        EXPECT_EQ(
            formatHashlineView(QStringLiteral("greet.py"), QStringLiteral("A1B2"), QStringLiteral("def f():\n  x\n")),
            QStringLiteral("[greet.py#A1B2]\n1:def f():\n2:  x\n3:"));
        EXPECT_EQ(formatNumberedLines(QString(), 7), QStringLiteral("7:"));
        EXPECT_EQ(normalizeToLF(QStringLiteral("a\rb\r\nc\n")), QStringLiteral("a\nb\nc\n"));
        EXPECT_EQ(
            restoreLineEndings(normalizeToLF(QStringLiteral("a\rb")), LineEnding::crlf), QStringLiteral("a\r\nb"));
        EXPECT_EQ(detectLineEnding(QStringLiteral("a\nb\r\n")), LineEnding::lf);
        EXPECT_EQ(detectLineEnding(QStringLiteral("a\r\nb\n")), LineEnding::crlf);
        EXPECT_EQ(detectLineEnding(QStringLiteral("ab")), LineEnding::lf);
        EXPECT_EQ(stripBom(QStringLiteral("x")), (std::pair { QString(), QStringLiteral("x") }));
        EXPECT_EQ(stripBom(QString(QChar(0xFEFF)) + QStringLiteral("x")),
            (std::pair { QString(QChar(0xFEFF)), QStringLiteral("x") }));
    }

    TEST(HashlineSnapshots, SameContentKeepsOneSnapshotAndUnionsSeenLines)
    {
        HashlineSnapshotStore store;
        QString const tag = store.record(QStringLiteral("/a"), QStringLiteral("x\ny"), std::vector<qint64> { 1 });
        store.record(QStringLiteral("/a"), QStringLiteral("x\ny"), std::vector<qint64> { 2 });
        auto snapshot = store.byHash(QStringLiteral("/a"), tag);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(*snapshot->seenLines, (std::set<qint64> { 1, 2 }));
        EXPECT_EQ(store.findByHash(tag).size(), 1u);

        store.record(QStringLiteral("/b"), QStringLiteral("all"));
        EXPECT_FALSE(store.byContent(QStringLiteral("/b"), QStringLiteral("all"))->seenLines) << "absent: all seen";
        store.record(QStringLiteral("/b"), QStringLiteral("all"), std::vector<qint64> { 3 });
        EXPECT_EQ(*store.byContent(QStringLiteral("/b"), QStringLiteral("all"))->seenLines, std::set<qint64> { 3 });
    }

    TEST(HashlineSnapshots, LimitsAndEvictionOrder)
    {
        HashlineSnapshotStore store;
        for (int i = 0; i < 5; ++i)
            store.record(QStringLiteral("/a"), QString::number(i));
        EXPECT_FALSE(store.byContent(QStringLiteral("/a"), QStringLiteral("0"))) << "the oldest of five falls off";
        EXPECT_TRUE(store.byContent(QStringLiteral("/a"), QStringLiteral("1")));

        for (int i = 0; i < 30; ++i)
            store.record(QStringLiteral("/p%1").arg(i), QStringLiteral("t"));
        EXPECT_EQ(store.length(), 30);
        EXPECT_FALSE(store.byContent(QStringLiteral("/a"), QStringLiteral("1"))) << "the least recently used path went";
        store.byHash(QStringLiteral("/p0"), computeFileHash(QStringLiteral("t")));
        store.record(QStringLiteral("/new"), QStringLiteral("t"));
        EXPECT_TRUE(store.byContent(QStringLiteral("/p0"), QStringLiteral("t"))) << "a lookup protects a path";
        EXPECT_FALSE(store.byContent(QStringLiteral("/p1"), QStringLiteral("t")));
        EXPECT_EQ(store.findByHash(computeFileHash(QStringLiteral("t"))).size(), 30u);
        EXPECT_EQ(store.totalChars(), 30 * 2);

        HashlineSnapshotStore big;
        big.record(QStringLiteral("/small"), QStringLiteral("s"));
        big.record(QStringLiteral("/huge"), QString(HashlineSnapshotStore::maxTotalChars, u'x'));
        EXPECT_EQ(big.length(), 0) << "the small path goes first, then the huge one that alone exceeds the ceiling";
    }

} // namespace
} // namespace tessarin::agent_harness
