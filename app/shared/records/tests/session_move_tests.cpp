#include "app/platform/prefs/preferences_store.h"
#include "app/shared/records/session_move.h"
#include "app/shared/records/tests/records_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::records;
using namespace tessarin::records::testing;

namespace {

TEST(SessionMove, ASessionInThePreferencesFileMovesToTheSecretStore)
{
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/preferences.json");
    auto preferences = prefs::PreferencesStore::open(path);
    run(preferences->setString(QStringLiteral("pb_auth"), QStringLiteral("{\"token\":\"old\",\"model\":{}}")));
    run(preferences->setString(QStringLiteral("other"), QStringLiteral("kept")));
    auto secrets = std::make_shared<MemoryStorage>();
    auto storage = movingFromPreferences(secrets, preferences);

    auto read = run(storage->read());
    ASSERT_TRUE(read.value);
    EXPECT_EQ(**read.value, QStringLiteral("{\"token\":\"old\",\"model\":{}}"));
    EXPECT_EQ(secrets->value, **read.value);
    EXPECT_FALSE(preferences->contains(QStringLiteral("pb_auth")));
    auto reopened = prefs::PreferencesStore::open(path);
    EXPECT_FALSE(reopened->contains(QStringLiteral("pb_auth")));
    EXPECT_TRUE(reopened->contains(QStringLiteral("other")));
}

TEST(SessionMove, TheSecretStoreWinsAndAFailedMoveKeepsTheFileEntry)
{
    auto preferences = prefs::PreferencesStore::inMemory();
    run(preferences->setString(QStringLiteral("pb_auth"), QStringLiteral("stale")));
    auto secrets = std::make_shared<MemoryStorage>();
    secrets->value = QStringLiteral("current");
    auto read = run(movingFromPreferences(secrets, preferences)->read());
    EXPECT_EQ(**read.value, QStringLiteral("current"));
    EXPECT_FALSE(preferences->contains(QStringLiteral("pb_auth")));

    auto again = prefs::PreferencesStore::inMemory();
    run(again->setString(QStringLiteral("pb_auth"), QStringLiteral("only copy")));
    auto failing = std::make_shared<MemoryStorage>();
    failing->failWrites = true;
    auto failed = run(movingFromPreferences(failing, again)->read());
    EXPECT_TRUE(failed.error);
    EXPECT_EQ(again->getString(QStringLiteral("pb_auth")), QStringLiteral("only copy"));
}

} // namespace
