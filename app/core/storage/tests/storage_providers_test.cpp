#include "app/core/storage/modes/storage_providers.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"

#include <QEventLoop>
#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::storage;

namespace {

void settle(QCoro::Task<> task)
{
    QEventLoop loop;
    bool done = false;
    auto drive = [&](QCoro::Task<> t) -> QCoro::Task<> {
        co_await t;
        done = true;
        loop.quit();
    };
    auto driver = drive(std::move(task));
    if (!done)
        loop.exec();
}

std::shared_ptr<prefs::PreferencesStore> preferencesWith(std::vector<std::pair<QString, QString>> const& values)
{
    auto store = prefs::PreferencesStore::inMemory();
    for (auto const& [key, value] : values)
        settle(store->setString(key, value));
    return store;
}

} // namespace

TEST(StorageModes, FromPreferences)
{
    struct Case {
        char const* name;
        std::vector<std::pair<QString, QString>> stored;
        StorageModes expected;
    };
    StorageModes allLocal;
    for (auto c : allStorageCollections)
        allLocal[c] = StorageMode::local;
    auto followsCloud = allLocal;
    followsCloud[StorageCollection::entityFollows] = StorageMode::cloud;
    auto decisionsCloud = allLocal;
    decisionsCloud[StorageCollection::decisionmkBookmarks] = StorageMode::cloud;

    std::vector<Case> cases {
        { "empty store", {}, allLocal },
        { "wrong case and unknown texts",
            { { "storage_mode_topics", "Cloud" }, { "storage_mode_topic_notes", "remote" } }, allLocal },
        { "entity follows in the cloud", { { "storage_mode_entity_follows", "cloud" } }, followsCloud },
        { "decision key is spelt with an s",
            { { "storage_mode_decisionmks_bookmarks", "cloud" }, { "storage_mode_decisionmk_bookmarks", "cloud" } },
            decisionsCloud },
    };
    for (auto const& c : cases) {
        auto store = preferencesWith(c.stored);
        state::ProviderContainer container({ state::overrideWithValue(prefs::appPreferencesProvider, store) });
        EXPECT_EQ(container.read(storagePrefsProvider), c.expected) << c.name;
        for (auto collection : allStorageCollections)
            EXPECT_EQ(container.read(storageModeProvider(collection)), c.expected.at(collection)) << c.name;
    }
}

TEST(StorageModes, FamilyMembersNameAndCompareByCollection)
{
    EXPECT_EQ(storageModeProvider(StorageCollection::topics).name(), QStringLiteral("storageModeProvider(topics)"));
    EXPECT_TRUE(
        storageModeProvider(StorageCollection::topics).key() == storageModeProvider(StorageCollection::topics).key());
    EXPECT_FALSE(storageModeProvider(StorageCollection::topics).key()
        == storageModeProvider(StorageCollection::topicNotes).key());
    QStringList keys;
    for (auto c : allStorageCollections)
        keys << storageModePreferenceKey(c);
    EXPECT_EQ(keys,
        (QStringList { "storage_mode_regulation_user_notes", "storage_mode_topic_user_notes",
            "storage_mode_regulation_bookmarks", "storage_mode_decisionmks_bookmarks", "storage_mode_topic_bookmarks",
            "storage_mode_topics", "storage_mode_entity_follows" }));
}

TEST(SecretStoreProvider, OneStorePerContainer)
{
    auto store = prefs::PreferencesStore::inMemory();
    state::ProviderContainer container({ state::overrideWithValue(prefs::appPreferencesProvider, store) });
    auto first = container.read(secretStoreProvider);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(container.read(secretStoreProvider), first);
}
