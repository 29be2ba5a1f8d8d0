#include "app/core/storage/secrets/secret_store.h"
#include "app/platform/errors/errors.h"
#include "app/platform/prefs/preferences_store.h"
#include "storage_test_support.h"

#include <QCoro/QCoroTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <map>

using namespace tessarin;
using namespace tessarin::storage;
using storage::testing::await;

namespace {

// A keychain held in memory; keys listed in failReads or failDeletes fail those operations.
class FakeKeychain : public LegacySecretSource {
public:
    std::map<QString, QString> items;
    QSet<QString> failReads;
    QSet<QString> failDeletes;
    QStringList reads;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        reads << key;
        bool const fails = failReads.contains(key);
        if (fails)
            throw errors::AppException(QStringLiteral("keychain read failed"));
        auto it = items.find(key);
        co_return it == items.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    QCoro::Task<> remove(QString key) override
    {
        bool const fails = failDeletes.contains(key);
        if (fails)
            throw errors::AppException(QStringLiteral("keychain delete failed"));
        items.erase(key);
        co_return;
    }
};

// A keychain that answers only after a turn of the event loop, as a real one does.
class SlowKeychain : public FakeKeychain {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(2);
        co_await timer;
        co_return co_await FakeKeychain::read(key);
    }
};

// A file store in memory that can be told to fail writes.
class MemoryStore : public SecretStore {
public:
    std::map<QString, QString> values;
    bool failWrites = false;
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        auto it = values.find(key);
        co_return it == values.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        bool const fails = failWrites;
        if (fails)
            throw errors::AppException(QStringLiteral("disk full"));
        values[key] = value;
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        values.erase(key);
        co_return;
    }
};

struct Captured {
    static inline QStringList messages;
    static void handler(QtMsgType, QMessageLogContext const& context, QString const& message)
    {
        messages << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
    }
};

struct Migration {
    std::shared_ptr<prefs::PreferencesStore> prefs = prefs::PreferencesStore::inMemory();
    std::shared_ptr<MemoryStore> files = std::make_shared<MemoryStore>();
    std::shared_ptr<FakeKeychain> login = std::make_shared<FakeKeychain>();
    std::shared_ptr<FakeKeychain> dataProtection = std::make_shared<FakeKeychain>();
    MigratingSecretStore store { files, prefs, { login, dataProtection } };

    bool migrated() const { return prefs->getBool(QStringLiteral("secrets_file_migrated_v1")).value_or(false); }
};

} // namespace

TEST(SecretMigration, MovesKeysOutOfTheKeychainsOnce)
{
    Migration m;
    m.dataProtection->items[QStringLiteral("ai_web_search_tavily_key")] = QStringLiteral("tvly-1");
    m.login->items[QStringLiteral("ai_openai_api_key")] = QStringLiteral("from-login");
    m.dataProtection->items[QStringLiteral("ai_openai_api_key")] = QStringLiteral("from-data");
    m.login->items[QStringLiteral("ai_web_search_exa_key")] = QString();
    EXPECT_FALSE(await(m.store.read(QStringLiteral("anything"))).has_value());

    EXPECT_TRUE(m.migrated());
    EXPECT_EQ(m.files->values[QStringLiteral("ai_web_search_tavily_key")], QStringLiteral("tvly-1"));
    EXPECT_FALSE(m.dataProtection->items.contains(QStringLiteral("ai_web_search_tavily_key")));
    EXPECT_EQ(m.files->values[QStringLiteral("ai_openai_api_key")], QStringLiteral("from-login"));
    EXPECT_FALSE(m.login->items.contains(QStringLiteral("ai_openai_api_key")));
    EXPECT_EQ(m.dataProtection->items[QStringLiteral("ai_openai_api_key")], QStringLiteral("from-data"));
    EXPECT_FALSE(m.files->values.contains(QStringLiteral("ai_web_search_exa_key")));

    // Later operations do not consult the keychains again.
    m.login->reads.clear();
    await(m.store.write(QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(await(m.store.read(QStringLiteral("k"))), QStringLiteral("v"));
    EXPECT_TRUE(m.login->reads.isEmpty());
}

TEST(SecretMigration, VaultIdsAreTrimmedAndAFlagSkipsTheRun)
{
    Migration m;
    await(m.prefs->setString(QStringLiteral("ai_byok_vault_v1"), QStringLiteral(R"([{"id":"  e1  "}])")));
    m.login->items[QStringLiteral("ai_byok_key_e1")] = QStringLiteral("byok-secret");
    await(m.store.read(QStringLiteral("x")));
    EXPECT_EQ(m.files->values[QStringLiteral("ai_byok_key_e1")], QStringLiteral("byok-secret"));

    Migration done;
    await(done.prefs->setBool(QStringLiteral("secrets_file_migrated_v1"), true));
    done.login->items[QStringLiteral("ai_openai_api_key")] = QStringLiteral("stays");
    await(done.store.read(QStringLiteral("x")));
    EXPECT_TRUE(done.login->reads.isEmpty());
    EXPECT_TRUE(done.files->values.empty());
}

TEST(SecretMigration, FailuresAreLoggedWithoutValuesAndTheRunGoesOn)
{
    Captured::messages.clear();
    auto previous = qInstallMessageHandler(&Captured::handler);
    Migration m;
    m.login->failReads.insert(QStringLiteral("ai_web_search_brave_key"));
    m.dataProtection->items[QStringLiteral("ai_web_search_brave_key")] = QStringLiteral("brave-secret-value");
    m.login->items[QStringLiteral("ai_web_search_octen_key")] = QStringLiteral("octen-secret-value");
    m.login->failDeletes.insert(QStringLiteral("ai_web_search_octen_key"));
    await(m.store.read(QStringLiteral("x")));

    Migration full;
    full.files->failWrites = true;
    full.login->items[QStringLiteral("ai_openai_api_key")] = QStringLiteral("never-lost-value");
    await(full.store.read(QStringLiteral("x")));
    qInstallMessageHandler(previous);

    // A failed read falls through to the next keychain.
    EXPECT_EQ(m.files->values[QStringLiteral("ai_web_search_brave_key")], QStringLiteral("brave-secret-value"));
    // A failed delete keeps the copy in the file.
    EXPECT_EQ(m.files->values[QStringLiteral("ai_web_search_octen_key")], QStringLiteral("octen-secret-value"));
    EXPECT_TRUE(m.migrated());
    // A failed write leaves the keychain item where it was.
    EXPECT_EQ(full.login->items[QStringLiteral("ai_openai_api_key")], QStringLiteral("never-lost-value"));
    EXPECT_TRUE(full.migrated());

    int skipped = 0;
    for (auto const& message : Captured::messages) {
        EXPECT_FALSE(message.contains(QStringLiteral("secret-value"))) << message.toStdString();
        if (message.startsWith(QStringLiteral("tessarin.secrets: "))
            && message.contains(QStringLiteral("Secret migration skipped a key")))
            ++skipped;
    }
    EXPECT_EQ(skipped, 3);
}

TEST(SecretMigration, RealFileStoreReceivesTheKeys)
{
    QTemporaryDir root;
    auto prefs = prefs::PreferencesStore::inMemory();
    auto files = std::make_shared<FileSecretStore>([p = root.filePath(QStringLiteral("support"))] { return p; },
        std::make_shared<KeyFileSource>(root.filePath(QStringLiteral("keys/secrets.key"))),
        std::make_shared<async::AsyncLock>());
    auto keychain = std::make_shared<FakeKeychain>();
    keychain->items[QStringLiteral("ai_web_search_tavily_key")] = QStringLiteral("tvly-abc");
    MigratingSecretStore store(files, prefs, { keychain });
    EXPECT_EQ(await(store.read(QStringLiteral("ai_web_search_tavily_key"))), QStringLiteral("tvly-abc"));
    QFile f(root.filePath(QStringLiteral("support/secrets.json")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("tvly-abc"));
}

TEST(SecretMigration, OperationsIssuedDuringTheRunWaitForIt)
{
    auto prefs = prefs::PreferencesStore::inMemory();
    auto files = std::make_shared<MemoryStore>();
    auto keychain = std::make_shared<SlowKeychain>();
    keychain->items[QStringLiteral("ai_openai_api_key")] = QStringLiteral("old-key");
    MigratingSecretStore store(files, prefs, { keychain });
    auto first = store.read(QStringLiteral("ai_openai_api_key"));
    auto second = store.read(QStringLiteral("ai_openai_api_key"));
    EXPECT_EQ(await(std::move(first)), QStringLiteral("old-key"));
    EXPECT_EQ(await(std::move(second)), QStringLiteral("old-key"));
    // One run only: each known key was asked for once.
    EXPECT_EQ(keychain->reads.count(QStringLiteral("ai_openai_api_key")), 1);
}
