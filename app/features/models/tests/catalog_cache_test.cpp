#include "app/features/models/catalog_cache.h"

#include "app/features/models/tests/fakes.h"
#include "app/platform/async/manual_clock.h"
#include "app/platform/async/wait.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::models;
using async::waitForTask;
using models::testing::ManualCatalogHttp;

namespace {

QByteArray const twoModels = R"({"data":[{"id":"m-b"},{"id":"m-a","context_length":1000}]})";

ByokKeyEntry entryFor(QString id, QString baseUrl)
{
    ByokKeyEntry entry;
    entry.id = std::move(id);
    entry.baseUrl = std::move(baseUrl);
    entry.provider = QStringLiteral("custom");
    entry.hasKey = true;
    return entry;
}

QStringList idsOf(std::vector<ModelOption> const& options)
{
    QStringList out;
    for (auto const& option : options)
        out << option.id;
    return out;
}

// Lets every step that is ready run: answers are delivered on later turns of the event loop.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class CatalogCacheTest : public ::testing::Test {
protected:
    CatalogCacheTest()
    {
        cache = std::make_shared<CatalogCache>(
            std::make_shared<ModelCatalogService>(http),
            [this](QString id) -> QCoro::Task<std::optional<QString>> {
                keyReads << id;
                if (failKeyReads)
                    throw errors::StateError(QStringLiteral("locked"));
                co_return keys.value(id);
            },
            clock);
        cache->onPublish([this](ModelCatalogStates const& states) { published.push_back(states); });
    }

    // Starts a refresh; the returned flag turns true when it completes.
    std::shared_ptr<bool> start(std::vector<ByokKeyEntry> entries, RefreshMode mode = RefreshMode::IfStale)
    {
        auto done = std::make_shared<bool>(false);
        [](QCoro::Task<> task, std::shared_ptr<bool> flag) -> QCoro::Task<> {
            co_await task;
            *flag = true;
        }(cache->refresh(std::move(entries), mode), done);
        settle();
        return done;
    }

    ModelCatalogEntryState stateOf(QString const& id) const { return cache->stateOf(id).value(); }

    std::shared_ptr<ManualCatalogHttp> http = std::make_shared<ManualCatalogHttp>();
    async::ManualClock clock;
    std::shared_ptr<CatalogCache> cache;
    QMap<QString, QString> keys;
    QStringList keyReads;
    bool failKeyReads = false;
    std::vector<ModelCatalogStates> published;
};

TEST_F(CatalogCacheTest, TwoRefreshesOfOneEntryShareOneRequest)
{
    keys.insert("a", "sk-a");
    auto const entry = entryFor("a", "https://one.example/v1");
    auto first = start({ entry });
    auto second = start({ entry });
    auto forced = start({ entry }, RefreshMode::Force);
    ASSERT_EQ(http->requests.size(), 1u);
    EXPECT_EQ(http->requests[0]->url.toString(), "https://one.example/v1/models");
    EXPECT_TRUE(stateOf("a").loading);
    EXPECT_FALSE(*first);
    EXPECT_FALSE(*second);

    http->answer(0, 200, twoModels);
    settle();
    EXPECT_TRUE(*first && *second && *forced);
    auto const state = stateOf("a");
    EXPECT_TRUE(state.live);
    EXPECT_FALSE(state.loading);
    EXPECT_EQ(idsOf(state.options), QStringList({ "m-a", "m-b" }));
    EXPECT_EQ(state.contextWindows.value("m-a"), 1000);
    EXPECT_EQ(state.fetchedAt, clock.now());
    EXPECT_TRUE(state.isFresh(clock.now()));
    EXPECT_EQ(keyReads, QStringList({ "a" }));
}

TEST_F(CatalogCacheTest, FreshListsAreNotFetchedAgainUntilTheyAgeOrAreForced)
{
    auto const entry = entryFor("a", "https://one.example/v1");
    start({ entry });
    http->answer(0, 200, twoModels);
    settle();

    clock.advance(std::chrono::seconds(599));
    EXPECT_TRUE(*start({ entry }));
    EXPECT_EQ(http->requests.size(), 1u);

    start({ entry }, RefreshMode::Force);
    ASSERT_EQ(http->requests.size(), 2u);
    // The previous list stays visible while the new one loads.
    EXPECT_TRUE(stateOf("a").loading);
    EXPECT_EQ(stateOf("a").options.size(), 2u);
    http->answer(1, 200, twoModels);
    settle();

    clock.advance(std::chrono::seconds(600));
    EXPECT_FALSE(stateOf("a").isFresh(clock.now()));
    start({ entry });
    EXPECT_EQ(http->requests.size(), 3u);
}

TEST_F(CatalogCacheTest, AnEditedBaseUrlStartsAnotherRequestAndTheOldAnswerIsDropped)
{
    auto const before = entryFor("a", "https://old.example/v1");
    auto const after = entryFor("a", "https://new.example/v1");
    start({ before });
    start({ after });
    ASSERT_EQ(http->requests.size(), 2u);
    http->answer(1, 200, R"({"data":[{"id":"new-model"}]})");
    settle();
    http->answer(0, 200, R"({"data":[{"id":"old-model"}]})");
    settle();
    auto const state = stateOf("a");
    EXPECT_EQ(state.baseUrl, "https://new.example/v1");
    EXPECT_EQ(idsOf(state.options), QStringList({ "new-model" }));
    EXPECT_FALSE(state.loading);
}

TEST_F(CatalogCacheTest, FailuresKeepTheLastGoodList)
{
    auto const entry = entryFor("a", "https://one.example/v1");
    start({ entry });
    http->answer(0, 200, twoModels);
    settle();

    start({ entry }, RefreshMode::Force);
    http->fail(1, CatalogHttpFailure(CatalogHttpFailure::Kind::Status, "x", 401));
    settle();
    auto const kept = stateOf("a");
    EXPECT_EQ(kept.error, "Invalid API key (401)");
    EXPECT_EQ(kept.options.size(), 2u);
    EXPECT_TRUE(kept.live);
    EXPECT_FALSE(kept.isFresh(clock.now()));
    // Having an error, the list is stale: the next refresh asks again.
    start({ entry });
    EXPECT_EQ(http->requests.size(), 3u);

    auto const other = entryFor("b", "https://two.example/v1");
    start({ other });
    http->fail(3, CatalogHttpFailure(CatalogHttpFailure::Kind::Connection, "refused"));
    settle();
    EXPECT_EQ(stateOf("b").error, "Connection failed. Check the base URL.");
    EXPECT_TRUE(stateOf("b").options.empty());
    EXPECT_FALSE(stateOf("b").live);

    auto const empty = entryFor("c", "https://three.example/v1");
    start({ empty });
    http->answer(4, 200, R"({"data":[]})");
    settle();
    EXPECT_EQ(stateOf("c").error, "No models returned");
}

TEST_F(CatalogCacheTest, KeyReadFailuresAskWithoutAKey)
{
    failKeyReads = true;
    start({ entryFor("a", "https://one.example/v1") });
    ASSERT_EQ(http->requests.size(), 1u);
    for (auto const& [name, value] : http->requests[0]->headers)
        EXPECT_NE(name.toLower(), "authorization");
}

TEST_F(CatalogCacheTest, EntriesRefreshInParallelAndLaterDuplicatesWin)
{
    auto done = start({ entryFor("a", "https://one.example/v1"), entryFor("b", "https://two.example/v1"),
        entryFor("a", "https://three.example/v1") });
    ASSERT_EQ(http->requests.size(), 2u);
    EXPECT_EQ(http->requests[0]->url.host(), "three.example");
    http->answer(1, 200, twoModels);
    settle();
    EXPECT_FALSE(*done);
    http->answer(0, 200, twoModels);
    settle();
    EXPECT_TRUE(*done);
    EXPECT_TRUE(*start({}));
}

TEST_F(CatalogCacheTest, ADisposedCachePublishesNothingMore)
{
    start({ entryFor("a", "https://one.example/v1") });
    auto const count = published.size();
    cache->dispose();
    http->answer(0, 200, twoModels);
    settle();
    EXPECT_EQ(published.size(), count);
    EXPECT_TRUE(stateOf("a").loading);
}

TEST(MergedModelOptions, CachedThenBuiltInThenChosen)
{
    ByokKeyEntry entry;
    entry.provider = QStringLiteral("deepseek");
    EXPECT_EQ(idsOf(mergedModelOptions(entry, "my-model", std::nullopt)),
        QStringList({ "deepseek-flash", "deepseek-v4-pro", "my-model" }));
    ModelCatalogEntryState state;
    state.options = { ModelOption::plain("x"), ModelOption::plain("deepseek-v4-pro"), ModelOption::plain("x") };
    EXPECT_EQ(idsOf(mergedModelOptions(entry, "x", state)), QStringList({ "x", "deepseek-v4-pro", "deepseek-flash" }));
    auto const free = mergedModelOptions(entry, "z:free", state);
    EXPECT_TRUE(free.back().isFree);
}

} // namespace
