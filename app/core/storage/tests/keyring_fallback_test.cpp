#include "app/core/storage/secrets/secret_crypto.h"
#include "app/core/storage/secrets/secret_key_source.h"
#include "storage_test_support.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tessarin::storage;
using tessarin::storage::testing::await;

// Without a keyring (none runs where the tests run) the key goes to the private key file,
// and the same key is found again by a later store.
TEST(KeyringKeySource, FallsBackToThePrivateKeyFile)
{
    // With a session bus a real keyring may answer; the test must not write into it.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "a session bus is present";
    QTemporaryDir dir;
    QString const path = dir.filePath(QStringLiteral("keys/secrets.key"));
    KeyringKeySource source(path);
    EXPECT_FALSE(await(source.load()).has_value());
    QByteArray const key = await(source.loadOrCreate());
    EXPECT_EQ(key.size(), secretFileKeyBytes);
    EXPECT_TRUE(QFile::exists(path));
    KeyringKeySource later(path);
    EXPECT_EQ(await(later.load()), key);
}

namespace {

// A keyring entry that answers as told and remembers what was stored in it.
class FakeKeyring : public KeyringEntry {
public:
    KeyringAnswer::Status onRead = KeyringAnswer::Status::NotFound;
    KeyringAnswer::Status onWrite = KeyringAnswer::Status::Found;
    QByteArray stored;
    int writes = 0;

    QCoro::Task<KeyringAnswer> read() override
    {
        co_return KeyringAnswer { onRead, onRead == KeyringAnswer::Status::Found ? stored : QByteArray() };
    }
    QCoro::Task<KeyringAnswer> write(QByteArray data) override
    {
        ++writes;
        if (onWrite == KeyringAnswer::Status::Found)
            stored = data;
        co_return KeyringAnswer { onWrite, {} };
    }
};

QCoro::Task<bool> makesKey(KeyringKeySource& source)
{
    try {
        co_await source.loadOrCreate();
        co_return true;
    } catch (...) {
        co_return false;
    }
}

} // namespace

// Where the key goes for each keyring answer. A keyring that refuses access (locked, or the
// user declined) must not lead to a new key in the file: the values protected by the
// keyring's key would stay unreadable for good once access is granted again.
TEST(KeyringKeySource, NewKeyGoesWhereTheKeyringAnswerAllows)
{
    using S = KeyringAnswer::Status;
    struct Case {
        char const* name;
        S onRead;
        S onWrite;
        bool makesKey;
        bool inKeyring;
        bool inFile;
    };
    for (auto const& c : std::vector<Case> {
             { "no entry yet", S::NotFound, S::Found, true, true, false },
             { "no keyring at all", S::Unavailable, S::Unavailable, true, false, true },
             { "keyring cannot store", S::NotFound, S::Unavailable, true, false, true },
             { "read refused", S::Denied, S::Found, false, false, false },
             { "write refused", S::NotFound, S::Denied, false, false, false },
         }) {
        QTemporaryDir dir;
        QString const path = dir.filePath(QStringLiteral("keys/secrets.key"));
        auto keyring = std::make_shared<FakeKeyring>();
        keyring->onRead = c.onRead;
        keyring->onWrite = c.onWrite;
        KeyringKeySource source(path, keyring);
        EXPECT_EQ(await(makesKey(source)), c.makesKey) << c.name;
        EXPECT_EQ(!keyring->stored.isEmpty(), c.inKeyring) << c.name;
        EXPECT_EQ(QFile::exists(path), c.inFile) << c.name;
    }
}

TEST(KeyringKeySource, KeyInTheKeyringIsFoundAgain)
{
    QTemporaryDir dir;
    auto keyring = std::make_shared<FakeKeyring>();
    KeyringKeySource source(dir.filePath(QStringLiteral("keys/secrets.key")), keyring);
    QByteArray const key = await(source.loadOrCreate());
    keyring->onRead = KeyringAnswer::Status::Found;
    EXPECT_EQ(await(source.load()), key);
    EXPECT_EQ(await(source.loadOrCreate()), key);
    EXPECT_EQ(keyring->writes, 1);
    // A refused read answers none, so values read as none rather than failing.
    keyring->onRead = KeyringAnswer::Status::Denied;
    EXPECT_FALSE(await(source.load()).has_value());
}
