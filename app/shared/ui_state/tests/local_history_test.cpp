#include "app/platform/async/wait.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"
#include "app/shared/ui_state/local_history.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::ui_state;

namespace {

QString clickText(QString const& id)
{
    return QStringLiteral(
        R"({"id":"%1","title":"T %1","description":"","uri":"","timestamp":"2024-01-01T00:00:00.000Z"})")
        .arg(id);
}

struct Fixture {
    std::shared_ptr<prefs::PreferencesStore> store = prefs::PreferencesStore::inMemory();
    state::ProviderContainer container { { state::overrideWithValue(prefs::appPreferencesProvider, store) } };

    void storeClicks(QStringList texts)
    {
        async::waitForTask(store->setStringList(QString::fromLatin1(kClickedRegulationsKey), std::move(texts)));
    }
    LocalStorageData data() { return async::waitForTask(container.readFuture(localStorageServiceProvider)); }
    void click(QString id, QString title = QStringLiteral("t"))
    {
        async::waitForTask(
            container.notifier(localStorageServiceProvider).addClickedRegulation(id, title, QStringLiteral("u")));
    }
    QStringList storedIds() const
    {
        QStringList ids;
        for (auto const& text :
            store->getStringList(QString::fromLatin1(kClickedRegulationsKey)).value_or(QStringList()))
            ids << values::stringOf(values::parseJson(text.toUtf8())->at("id"));
        return ids;
    }
};

QStringList idsOf(QList<ClickedRegulationItem> const& items)
{
    QStringList ids;
    for (auto const& item : items)
        ids << item.id;
    return ids;
}

} // namespace

TEST(LocalStorageService, ClicksKeepTheTwentyNewestAndMoveARepeatToTheHead)
{
    Fixture f;
    for (int i = 1; i <= 21; ++i)
        f.click(QString::number(i));
    auto ids = idsOf(f.data().clickedRegulations);
    ASSERT_EQ(ids.size(), kClickedRegulationsLimit);
    EXPECT_EQ(ids.front(), "21");
    EXPECT_EQ(ids.back(), "2"); // the oldest, "1", was dropped
    f.click("10", "again");
    ids = idsOf(f.data().clickedRegulations);
    EXPECT_EQ(ids.size(), kClickedRegulationsLimit);
    EXPECT_EQ(ids.front(), "10");
    EXPECT_EQ(ids.count("10"), 1);
    EXPECT_EQ(f.storedIds(), ids);
    EXPECT_EQ(f.data().clickedRegulations.front().title, "again");
    EXPECT_EQ(f.data().clickedRegulations.front().description, "");
}

TEST(LocalStorageService, AnUnreadableElementIsSkippedAndTheRestSurviveTheNextClick)
{
    Fixture f;
    f.storeClicks({ clickText("a"), QStringLiteral("not json"),
        QStringLiteral(R"({"id":"b","title":"T","description":"","uri":""})"), // no timestamp
        QStringLiteral(R"({"id":"c","title":"T","description":"","uri":"","timestamp":"2024-02-30T00:00:00Z"})"),
        QStringLiteral(R"({"id":5,"title":"T","description":"","uri":"","timestamp":"2024-01-01T00:00:00Z"})"),
        clickText("d") });
    EXPECT_EQ(idsOf(f.data().clickedRegulations), QStringList({ "a", "d" }));
    f.click("new");
    EXPECT_EQ(f.storedIds(), QStringList({ "new", "a", "d" }));
}

TEST(LocalStorageService, ReadsTheSearchHistoryAndNeverWritesIt)
{
    Fixture f;
    QStringList const searches { QStringLiteral(
                                     R"({"query":"pajak","searchType":"all","timestamp":"2024-01-01T00:00:00Z"})"),
        QStringLiteral(R"({"query":"x"})") };
    async::waitForTask(f.store->setStringList(QString::fromLatin1(kSearchHistoryKey), searches));
    auto const data = f.data();
    ASSERT_EQ(data.searchHistory.size(), 1);
    EXPECT_EQ(data.searchHistory.front().query, "pajak");
    f.click("r");
    EXPECT_EQ(f.store->getStringList(QString::fromLatin1(kSearchHistoryKey)), searches);
}

TEST(ClickedRegulationItem, JsonRoundTripsWithTheTableKeys)
{
    ClickedRegulationItem const item { "r1", "Title", "", "https://x/r1.pdf",
        *values::DateTime::utc(2024, 3, 5, 7, 8, 9, 123) };
    EXPECT_EQ(values::dumpJson(item.toJson()),
        R"({"id":"r1","title":"Title","description":"","uri":"https://x/r1.pdf","timestamp":"2024-03-05T07:08:09.123Z"})");
    EXPECT_EQ(ClickedRegulationItem::fromJson(item.toJson()), item);
}
