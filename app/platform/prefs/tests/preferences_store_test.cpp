#include "app/platform/prefs/preferences_store.h"

#include "app/platform/async/wait.h"
#include "app/platform/errors/errors.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using tessarin::async::waitForTask;
using tessarin::prefs::PreferencesStore;

namespace {

class PreferencesStoreTest : public ::testing::Test {
protected:
    QString path() const { return m_dir.filePath("prefs/preferences.json"); }

    void writeRaw(QString const& file, QByteArray const& bytes)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }

    static QByteArray readRaw(QString const& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    static unsigned modeOf(QString const& file)
    {
        struct stat info { };
        ::stat(QFile::encodeName(file).constData(), &info);
        return info.st_mode & 0777;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PreferencesStoreTest, ValuesSurviveReopeningWithTheirTypes)
{
    {
        auto store = PreferencesStore::open(path());
        ASSERT_TRUE(store->isPersistent());
        waitForTask(store->setString("pb_auth", QString::fromUtf8("{\"token\":\"t\xc3\xa9\"}")));
        waitForTask(store->setBool("secrets_file_migrated_v1", true));
        waitForTask(store->setInt("count", -9007199254740993LL));
        waitForTask(store->setDouble("ratio", 2.0));
        waitForTask(store->setStringList("search_history", { "b", "a", "" }));
    }
    auto store = PreferencesStore::open(path());
    EXPECT_EQ(store->getString("pb_auth"), QString::fromUtf8("{\"token\":\"t\xc3\xa9\"}"));
    EXPECT_EQ(store->getBool("secrets_file_migrated_v1"), true);
    EXPECT_EQ(store->getInt("count"), -9007199254740993LL);
    EXPECT_EQ(store->getDouble("ratio"), 2.0);
    EXPECT_EQ(store->getStringList("search_history"), (QStringList { "b", "a", "" }));
    EXPECT_EQ(
        store->keys(), (QStringList { "pb_auth", "secrets_file_migrated_v1", "count", "ratio", "search_history" }));

    // A read of another type answers none rather than converting.
    EXPECT_FALSE(store->getBool("pb_auth"));
    EXPECT_FALSE(store->getString("secrets_file_migrated_v1"));
    EXPECT_FALSE(store->getInt("ratio"));
    EXPECT_FALSE(store->getDouble("count"));
    EXPECT_FALSE(store->getStringList("pb_auth"));
    EXPECT_FALSE(store->getString("missing"));
}

TEST_F(PreferencesStoreTest, FileAndTemporaryFileAreOwnerOnly)
{
    // A stale temporary file from an earlier crash with a wide mode must not leak the new
    // contents, and a wide umask must not matter.
    writeRaw(path() + ".tmp", "stale");
    ::chmod(QFile::encodeName(path() + ".tmp").constData(), 0644);
    mode_t const previous = ::umask(0);
    auto store = PreferencesStore::open(path());
    waitForTask(store->setString("pb_auth", "secret-token"));
    ::umask(previous);
    EXPECT_EQ(modeOf(path()), 0600u);
    EXPECT_FALSE(QFile::exists(path() + ".tmp"));
}

TEST_F(PreferencesStoreTest, CrashBetweenWriteAndRenameKeepsTheOldFile)
{
    writeRaw(path(), R"({"app_theme_mode":"light"})");
    writeRaw(path() + ".tmp", R"({"app_theme_mode":"da)");
    auto store = PreferencesStore::open(path());
    EXPECT_EQ(store->getString("app_theme_mode"), "light");
    EXPECT_FALSE(store->quarantinedTo());

    waitForTask(store->setString("app_theme_mode", "dark"));
    EXPECT_FALSE(QFile::exists(path() + ".tmp"));
    EXPECT_EQ(PreferencesStore::open(path())->getString("app_theme_mode"), "dark");
}

TEST_F(PreferencesStoreTest, UndecodableFileIsMovedAsideAndTheStoreStartsEmpty)
{
    struct Case {
        char const* name;
        QByteArray bytes;
    };
    std::vector<Case> const cases = {
        { "truncated", R"({"a": "b)" },
        { "not an object", R"(["a", "b"])" },
        { "empty", "" },
        { "invalid utf-8", "{\"a\":\"\xff\"}" },
        { "too deep", QByteArray(200, '[') + QByteArray(200, ']') },
    };
    for (auto const& c : cases) {
        QTemporaryDir dir;
        QString const file = dir.filePath("preferences.json");
        writeRaw(file, c.bytes);
        auto store = PreferencesStore::open(file);
        ASSERT_TRUE(store->quarantinedTo()) << c.name;
        EXPECT_TRUE(store->quarantinedTo()->startsWith(file + ".corrupt-")) << c.name;
        bool digits = false;
        store->quarantinedTo()->mid(file.size() + 9).toLongLong(&digits);
        EXPECT_TRUE(digits) << c.name;
        EXPECT_EQ(readRaw(*store->quarantinedTo()), c.bytes) << c.name;
        EXPECT_FALSE(QFile::exists(file)) << c.name;
        EXPECT_TRUE(store->keys().isEmpty()) << c.name;

        waitForTask(store->setBool("onboarding_v1_completed", true));
        EXPECT_EQ(PreferencesStore::open(file)->getBool("onboarding_v1_completed"), true) << c.name;
    }
}

TEST_F(PreferencesStoreTest, UnknownValuesAreKeptThroughWrites)
{
    writeRaw(path(), R"({"nested":{"x":[1,null]},"n":null})");
    auto store = PreferencesStore::open(path());
    waitForTask(store->setInt("k", 1));
    EXPECT_EQ(readRaw(path()), R"({"nested":{"x":[1,null]},"n":null,"k":1})");
}

TEST_F(PreferencesStoreTest, NotifiesPerKeyOnlyOnChange)
{
    auto store = PreferencesStore::inMemory();
    QSignalSpy keySpy(store.get(), &PreferencesStore::valueChanged);
    QSignalSpy allSpy(store.get(), &PreferencesStore::changed);
    waitForTask(store->setString("a", "1"));
    waitForTask(store->setString("a", "1"));
    waitForTask(store->setInt("a", 1)); // same JSON text in spirit, another type
    waitForTask(store->remove("a"));
    waitForTask(store->remove("a"));
    waitForTask(store->setBool("b", false));
    waitForTask(store->clear());
    QStringList keys;
    for (auto const& args : keySpy)
        keys << args.at(0).toString();
    EXPECT_EQ(keys, (QStringList { "a", "a", "a", "b", "b" }));
    EXPECT_EQ(allSpy.count(), 5);
}

TEST_F(PreferencesStoreTest, InMemoryWhenTheFolderCannotBeCreated)
{
    writeRaw(m_dir.filePath("blocker"), "a file where a folder should be");
    auto store = PreferencesStore::open(m_dir.filePath("blocker/sub/preferences.json"));
    EXPECT_FALSE(store->isPersistent());
    waitForTask(store->setString("k", "v"));
    EXPECT_EQ(store->getString("k"), "v");
    EXPECT_EQ(readRaw(m_dir.filePath("blocker")), "a file where a folder should be");
}

TEST_F(PreferencesStoreTest, FailedWriteFailsTheSetAndKeepsTheValueInMemory)
{
    auto store = PreferencesStore::open(path());
    // A folder in the file's place makes the final rename fail.
    ASSERT_TRUE(QDir().mkpath(path() + "/occupied"));
    EXPECT_THROW(waitForTask(store->setString("k", "v")), tessarin::errors::AppException);
    EXPECT_EQ(store->getString("k"), "v");
    EXPECT_FALSE(QFile::exists(path() + ".tmp"));
    EXPECT_THROW(waitForTask(store->setDouble("nan", std::nan(""))), tessarin::errors::ArgumentError);
    EXPECT_FALSE(store->contains("nan"));
}

TEST_F(PreferencesStoreTest, OverlappingWritesAllReachTheFile)
{
    auto store = PreferencesStore::open(path());
    std::vector<QCoro::Task<>> writes;
    for (int i = 0; i < 20; ++i)
        writes.push_back(store->setInt(QStringLiteral("k%1").arg(i), i));
    for (auto& write : writes)
        waitForTask(std::move(write));
    auto reopened = PreferencesStore::open(path());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(reopened->getInt(QStringLiteral("k%1").arg(i)), i);
}

TEST_F(PreferencesStoreTest, StoreDroppedWhileWritesArePending)
{
    auto store = PreferencesStore::open(path());
    auto first = store->setString("a", "1");
    auto second = store->setString("b", "2");
    store.reset();
    // The running write finishes and the queued one sees the store gone; the store wrote
    // what the queued one would have written before it went, so no change is lost.
    waitForTask(std::move(first));
    waitForTask(std::move(second));
    auto reopened = PreferencesStore::open(path());
    EXPECT_EQ(reopened->getString("a"), "1");
    EXPECT_EQ(reopened->getString("b"), "2");
    EXPECT_FALSE(QFile::exists(path() + ".tmp"));
}

TEST_F(PreferencesStoreTest, DroppingAStoreWritesOnlyWhenTheFileIsBehind)
{
    // Opening and dropping a store leaves a file that is not ours to rewrite untouched.
    writeRaw(path(), R"({"kept" : true})");
    PreferencesStore::open(path()).reset();
    EXPECT_EQ(readRaw(path()), QByteArray(R"({"kept" : true})"));

    // A change made right before the store goes, whose write has not run yet, is saved.
    auto store = PreferencesStore::open(path());
    auto pending = store->setBool("later", true);
    auto queued = store->remove("kept");
    store.reset();
    waitForTask(std::move(pending));
    waitForTask(std::move(queued));
    auto reopened = PreferencesStore::open(path());
    EXPECT_EQ(reopened->getBool("later"), true);
    EXPECT_FALSE(reopened->contains("kept"));
}

TEST_F(PreferencesStoreTest, ValueReadFromTheFileIsNotReportedAsChangedWhenWrittenAgain)
{
    writeRaw(path(), R"({"count":5})");
    auto store = PreferencesStore::open(path());
    QSignalSpy changed(store.get(), &PreferencesStore::valueChanged);
    waitForTask(store->setInt("count", 5));
    EXPECT_EQ(changed.count(), 0);
    waitForTask(store->setDouble("count", 5.0));
    EXPECT_EQ(changed.count(), 1);
}
