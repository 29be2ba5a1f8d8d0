#include "app/core/storage/secrets/secret_crypto.h"
#include "app/core/storage/secrets/secret_keys.h"
#include "app/core/storage/secrets/secret_store.h"
#include "app/core/storage/secrets/secrets_file.h"
#include "app/platform/prefs/preferences_store.h"
#include "storage_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace tessarin;
using namespace tessarin::storage;
using storage::testing::await;

namespace {

QCoro::Task<bool> succeeds(QCoro::Task<> task)
{
    try {
        co_await task;
        co_return true;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> readSucceeds(QCoro::Task<std::optional<QString>> task)
{
    try {
        co_await task;
        co_return true;
    } catch (...) {
        co_return false;
    }
}

int modeOf(QString const& path)
{
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return int(info.st_mode & 0777);
}

QByteArray contents(QString const& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void put(QString const& path, QByteArray const& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

nlohmann::ordered_json jsonOf(QString const& path)
{
    QByteArray b = contents(path);
    return nlohmann::ordered_json::parse(b.constBegin(), b.constEnd());
}

// A store over a private folder with its key in a key file of that folder's sibling.
struct StoreFixture {
    QTemporaryDir root;
    QString folder = root.filePath(QStringLiteral("support"));
    QString keyPath = root.filePath(QStringLiteral("config/keys/secrets.key"));
    QString file = folder + QStringLiteral("/secrets.json");

    std::shared_ptr<FileSecretStore> make()
    {
        return std::make_shared<FileSecretStore>(
            [f = folder] { return f; }, std::make_shared<KeyFileSource>(keyPath), std::make_shared<async::AsyncLock>());
    }
};

} // namespace

TEST(FileSecretStore, RoundTripKeepsOrderAndProtectsEveryValue)
{
    StoreFixture fx;
    auto store = fx.make();
    EXPECT_FALSE(await(store->read(QStringLiteral("a"))).has_value());
    await(store->write(QStringLiteral("a"), QStringLiteral("sk-alpha-123")));
    await(store->write(QStringLiteral("b"), QStringLiteral("sk-beta-456")));
    await(store->write(QStringLiteral("a"), QStringLiteral("sk-alpha-789")));
    EXPECT_EQ(await(store->read(QStringLiteral("a"))), QStringLiteral("sk-alpha-789"));

    QByteArray bytes = contents(fx.file);
    EXPECT_FALSE(bytes.contains("sk-alpha")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("sk-beta"));
    EXPECT_FALSE(bytes.contains(' '));
    EXPECT_EQ(modeOf(fx.file), 0600);
    EXPECT_EQ(modeOf(fx.keyPath), 0600);
    EXPECT_EQ(modeOf(QFileInfo(fx.keyPath).absolutePath()), 0700);
    EXPECT_NE(QFileInfo(fx.keyPath).absolutePath(), fx.folder);
    auto doc = jsonOf(fx.file);
    EXPECT_EQ(doc.begin().key(), "version");
    EXPECT_EQ(doc["version"], 1);
    std::vector<std::string> keys;
    for (auto const& [k, v] : doc["secrets"].items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string> { "a", "b" }));

    // A second store over the same files reads what the first wrote.
    auto again = fx.make();
    EXPECT_EQ(await(again->read(QStringLiteral("b"))), QStringLiteral("sk-beta-456"));
    await(again->remove(QStringLiteral("a")));
    EXPECT_FALSE(await(again->read(QStringLiteral("a"))).has_value());
    EXPECT_FALSE(jsonOf(fx.file)["secrets"].contains("a"));
}

TEST(FileSecretStore, PlainFilesLoadAndAreProtectedByTheNextWrite)
{
    StoreFixture fx;
    QDir().mkpath(fx.folder);
    put(fx.file, R"({"version":1,"secrets":{"old":"plain-old-value","n":42,"other":"plain-other"}})");
    auto store = fx.make();
    EXPECT_EQ(await(store->read(QStringLiteral("old"))), QStringLiteral("plain-old-value"));
    EXPECT_FALSE(await(store->read(QStringLiteral("n"))).has_value());
    await(store->write(QStringLiteral("new"), QStringLiteral("fresh")));
    QByteArray bytes = contents(fx.file);
    EXPECT_FALSE(bytes.contains("plain-old-value"));
    EXPECT_FALSE(bytes.contains("plain-other"));
    EXPECT_FALSE(jsonOf(fx.file)["secrets"].contains("n"));
    EXPECT_EQ(await(fx.make()->read(QStringLiteral("other"))), QStringLiteral("plain-other"));
}

TEST(FileSecretStore, UnusableFilesAreMovedAside)
{
    for (QByteArray const& body : { QByteArray(R"({"version":2,"secrets":{"a":"x"}})"), QByteArray("{not json"),
             QByteArray(R"([1,2])"), QByteArray(R"({"version":1,"secrets":[]})") }) {
        StoreFixture fx;
        QDir().mkpath(fx.folder);
        put(fx.file, body);
        auto store = fx.make();
        EXPECT_FALSE(await(store->read(QStringLiteral("a"))).has_value()) << body.toStdString();
        auto moved = QDir(fx.folder).entryList({ QStringLiteral("secrets.json.corrupt-*") }, QDir::Files);
        ASSERT_EQ(moved.size(), 1) << body.toStdString();
        bool numeric = false;
        moved.front().mid(QStringLiteral("secrets.json.corrupt-").size()).toLongLong(&numeric);
        EXPECT_TRUE(numeric);
        EXPECT_EQ(contents(QDir(fx.folder).filePath(moved.front())), body);
        EXPECT_EQ(modeOf(QDir(fx.folder).filePath(moved.front())), 0600);
        await(store->write(QStringLiteral("a"), QStringLiteral("v")));
        EXPECT_EQ(jsonOf(fx.file)["version"], 1);
    }
}

TEST(FileSecretStore, DeletingAnAbsentKeyWritesNothing)
{
    StoreFixture fx;
    auto store = fx.make();
    await(store->remove(QStringLiteral("missing")));
    EXPECT_FALSE(QFile::exists(fx.file));
    EXPECT_FALSE(QFile::exists(fx.keyPath));
}

TEST(FileSecretStore, StaleTemporaryFileIsReplacedAndOldFileStaysReadable)
{
    StoreFixture fx;
    await(fx.make()->write(QStringLiteral("a"), QStringLiteral("one")));
    // A crash after writing the temporary copy and before the move left this behind.
    put(fx.file + QStringLiteral(".tmp"), "half-written garbage");
    auto store = fx.make();
    EXPECT_EQ(await(store->read(QStringLiteral("a"))), QStringLiteral("one"));
    await(store->write(QStringLiteral("b"), QStringLiteral("two")));
    EXPECT_FALSE(QFile::exists(fx.file + QStringLiteral(".tmp")));
    EXPECT_EQ(await(fx.make()->read(QStringLiteral("b"))), QStringLiteral("two"));
}

TEST(FileSecretStore, ValueUnderAnotherKeyReadsAsNoneAndIsKeptUntilWritten)
{
    StoreFixture fx;
    QDir().mkpath(fx.folder);
    QByteArray foreignKey(secretFileKeyBytes, 'k');
    QString foreign = *protectSecret(foreignKey, QStringLiteral("lost"), QStringLiteral("unreachable"));
    put(fx.file, QByteArray(R"({"version":1,"secrets":{"lost":")") + foreign.toLatin1() + R"("}})");
    auto store = fx.make();
    await(store->write(QStringLiteral("other"), QStringLiteral("x")));
    EXPECT_FALSE(await(store->read(QStringLiteral("lost"))).has_value());
    EXPECT_EQ(QString::fromStdString(jsonOf(fx.file)["secrets"]["lost"].get<std::string>()), foreign);
    await(store->write(QStringLiteral("lost"), QStringLiteral("again")));
    EXPECT_EQ(await(fx.make()->read(QStringLiteral("lost"))), QStringLiteral("again"));
}

TEST(FileSecretStore, ValueMovedToAnotherNameDoesNotRead)
{
    QByteArray key(secretFileKeyBytes, 'q');
    auto sealed = protectSecret(key, QStringLiteral("a"), QStringLiteral("secret"));
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(unprotectSecret(key, QStringLiteral("a"), *sealed), QStringLiteral("secret"));
    EXPECT_FALSE(unprotectSecret(key, QStringLiteral("b"), *sealed).has_value());
    QString tampered = *sealed;
    // A character inside the ciphertext and tag (the last ones may be padding).
    qsizetype const at = tampered.size() - 8;
    tampered[at] = tampered[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_FALSE(unprotectSecret(key, QStringLiteral("a"), tampered).has_value());
    EXPECT_FALSE(unprotectSecret(key, QStringLiteral("a"), QStringLiteral("enc:v1:!!!")).has_value());
}

TEST(FileSecretStore, FailuresReachTheCaller)
{
    // The folder cannot be created: every operation fails, also later ones.
    {
        QTemporaryDir root;
        put(root.filePath(QStringLiteral("blocker")), "a file where a folder should be");
        FileSecretStore store([p = root.filePath(QStringLiteral("blocker/support"))] { return p; },
            std::make_shared<KeyFileSource>(root.filePath(QStringLiteral("k/secrets.key"))),
            std::make_shared<async::AsyncLock>());
        EXPECT_FALSE(await(readSucceeds(store.read(QStringLiteral("a")))));
        EXPECT_FALSE(await(succeeds(store.write(QStringLiteral("a"), QStringLiteral("b")))));
    }
    // A failed flush fails the write; the value stays readable in this run.
    {
        StoreFixture fx;
        auto store = fx.make();
        EXPECT_FALSE(await(store->read(QStringLiteral("x"))).has_value());
        QDir().mkpath(fx.file + QStringLiteral(".tmp/blocked"));
        EXPECT_FALSE(await(succeeds(store->write(QStringLiteral("a"), QStringLiteral("kept")))));
        EXPECT_EQ(await(store->read(QStringLiteral("a"))), QStringLiteral("kept"));
        EXPECT_FALSE(QFile::exists(fx.file));
    }
}

TEST(FileSecretStore, FolderRemovedWhileRunningIsMadeAgainByTheNextWrite)
{
    StoreFixture fx;
    auto store = fx.make();
    await(store->write(QStringLiteral("a"), QStringLiteral("first")));
    ASSERT_TRUE(QDir(fx.folder).removeRecursively());
    await(store->write(QStringLiteral("b"), QStringLiteral("second")));
    ASSERT_TRUE(QFile::exists(fx.file));
    EXPECT_EQ(modeOf(fx.file), 0600);
    auto reloaded = fx.make();
    EXPECT_EQ(await(reloaded->read(QStringLiteral("a"))), QStringLiteral("first"));
    EXPECT_EQ(await(reloaded->read(QStringLiteral("b"))), QStringLiteral("second"));
}

TEST(SecretKeys, KnownKeysInOrderWithoutRepeats)
{
    auto prefs = prefs::PreferencesStore::inMemory();
    await(prefs->setString(QStringLiteral("ai_byok_vault_v1"),
        QStringLiteral(R"([{"id":"  v1 "},{"id":""},{"id":7},"x",{"id":"v1"},{"id":"v2"}])")));
    await(prefs->setString(QStringLiteral("ai_custom_tools_v1"),
        QStringLiteral(
            R"([{"kind":"mcp","id":"m","envKeys":["E"],"headerKeys":["H"]},{"kind":"http","id":"h","envKeys":["X"],"headerKeys":["Auth"]},)"
            R"({"kind":"shell","id":"s","headerKeys":["Z"]},{"kind":"http","headerKeys":["NoId"]},{"kind":"mcp","id":"bare"}])")));
    QStringList expected { "ai_openai_api_key", "ai_web_search_exa_key", "ai_web_search_parallel_key",
        "ai_web_search_tavily_key", "ai_web_search_brave_key", "ai_web_search_octen_key",
        "ai_web_search_perplexity_key", "ai_byok_key_v1", "ai_byok_key_v2", "custom_tool_secret_m__E",
        "custom_tool_secret_m__H", "custom_tool_secret_h__Auth" };
    EXPECT_EQ(knownSecretKeys(*prefs), expected);

    for (auto const& text : { QString(), QStringLiteral("{\"id\":\"x\"}"), QStringLiteral("[not json") })
        EXPECT_TRUE(decodePreferenceList(text).empty());
    EXPECT_EQ(SecretKeys::byok(QStringLiteral(" id ")), QStringLiteral("ai_byok_key_ id "));
}

TEST(FileSecretStore, UnreadableFileThatCannotBeMovedIsNeverOverwritten)
{
    StoreFixture fx;
    QDir().mkpath(fx.folder);
    put(fx.file, "{damaged");
    FileSecretStore store([f = fx.folder] { return f; }, std::make_shared<KeyFileSource>(fx.keyPath),
        std::make_shared<async::AsyncLock>(), [](QString const&, qint64) { return std::optional<QString>(); });
    EXPECT_FALSE(await(store.read(QStringLiteral("a"))).has_value());
    EXPECT_FALSE(await(succeeds(store.write(QStringLiteral("a"), QStringLiteral("b")))));
    EXPECT_EQ(contents(fx.file), QByteArray("{damaged"));
}

TEST(SecretsFile, LayoutRoundTrip)
{
    std::vector<SecretsFileEntry> entries { { QStringLiteral("z"), QStringLiteral("1") },
        { QStringLiteral("a"), QStringLiteral("ü\"x") } };
    QByteArray encoded = encodeSecretsFile(entries);
    EXPECT_EQ(encoded, QByteArray(R"({"version":1,"secrets":{"z":"1","a":"ü\"x"}})"));
    EXPECT_EQ(parseSecretsFile(encoded), entries);
    EXPECT_FALSE(parseSecretsFile(QByteArray(R"({"version":1,"secrets":{"a":[[[[[[[[[[1]]]]]]]]]]}})")).has_value());
    EXPECT_FALSE(parseSecretsFile(QByteArray(R"({"version":"1","secrets":{}})")).has_value());
}
