#include "app/platform/net/downloaded_file_cache.h"
#include "app/platform/net/response_cache.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessarin::net;

namespace {

struct CacheFixture : ::testing::Test {
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'000'000, Qt::UTC);
    ResponseCache::Clock clock = [this] { return now; };

    static CachedAnswer answer(qsizetype bodyBytes, int status = 200)
    {
        return CachedAnswer { status, { { "Content-Type", "application/json" } }, QByteArray(bodyBytes, 'x') };
    }
};

TEST_F(CacheFixture, AnswersUntilTheMaximumStalenessThenAsksAgain)
{
    ResponseCache cache({}, clock);
    ASSERT_TRUE(cache.store("http://a/x?q=1", answer(10)));
    now = now.addSecs(172'800);
    EXPECT_TRUE(cache.lookup("http://a/x?q=1"));
    now = now.addSecs(1);
    EXPECT_FALSE(cache.lookup("http://a/x?q=1"));
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(cache.totalBytes(), 0);
}

TEST_F(CacheFixture, TheKeyIsTheWholeUrl)
{
    ResponseCache cache({}, clock);
    cache.store("http://a/x?q=1", answer(1));
    EXPECT_FALSE(cache.lookup("http://a/x?q=2"));
    EXPECT_FALSE(cache.lookup("http://a/x"));
}

TEST_F(CacheFixture, AnEntryTooLargeIsNotStoredAndReplacesNothing)
{
    ResponseCache cache({}, clock);
    qint64 header = ResponseCache::sizeOf(answer(0));
    QByteArray key = "k";
    EXPECT_TRUE(cache.store(key, answer(512'000 - header - key.size())));
    EXPECT_FALSE(cache.store("k2", answer(512'000 - header - 1)));
    EXPECT_FALSE(cache.lookup("k2"));
    // A larger answer for a stored key drops the old one: it is stale by definition.
    EXPECT_FALSE(cache.store(key, answer(600'000)));
    EXPECT_FALSE(cache.lookup(key));
}

TEST_F(CacheFixture, EvictsTheLeastRecentlyUsedUnderTheByteBudget)
{
    ResponseCache cache({ .maxTotalBytes = 300, .maxEntryBytes = 200, .maxStale = std::chrono::seconds(60) }, clock);
    cache.store("a", answer(60));
    cache.store("b", answer(60));
    cache.store("c", answer(60));
    EXPECT_TRUE(cache.lookup("a")); // a is now the most recently used
    cache.store("d", answer(60)); // evicts b
    EXPECT_FALSE(cache.lookup("b"));
    EXPECT_TRUE(cache.lookup("a"));
    EXPECT_TRUE(cache.lookup("c"));
    EXPECT_TRUE(cache.lookup("d"));
    EXPECT_LE(cache.totalBytes(), 300);
}

TEST(DownloadedFileCache, NamesFilesBySha256OfTheUrl)
{
    QTemporaryDir dir;
    DownloadedFileCache cache(dir.path() + QStringLiteral("/dl"));
    QString url = QStringLiteral("https://example.org/logo.svg");
    EXPECT_FALSE(cache.contains(url));
    ASSERT_TRUE(cache.store(url, "<svg/>"));
    EXPECT_TRUE(cache.contains(url));
    QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(cache.path(url), dir.path() + QStringLiteral("/dl/") + QString::fromLatin1(digest));
    EXPECT_FALSE(cache.contains(QStringLiteral("https://example.org/other.svg")));
}

} // namespace
