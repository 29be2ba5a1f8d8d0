#include "app/core/storage/secret_crypto.h"
#include "app/core/storage/secret_key_source.h"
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
