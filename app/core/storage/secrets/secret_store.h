#pragma once

// The secret store: the one place the application keeps the user's secrets (model-provider
// keys, web-search keys, custom-tool secrets). Values live in "secrets.json" in the
// Application Support folder, each protected at rest; before the first operation the store
// moves secrets that earlier builds kept in a keychain into the file, once.

#include "app/core/storage/secrets/secret_key_source.h"
#include "app/platform/async/async_lock.h"
#include "app/platform/async/run_once.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcSecrets)

namespace tessarin::prefs {
class PreferencesStore;
}

namespace tessarin::storage {

// Read, write and delete (named `remove`, as `delete` is a C++ keyword). Failures are thrown
// as errors::AppException.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

class FileSecretStore : public SecretStore {
public:
    using FolderSource = std::function<QString()>;
    static constexpr char const* fileName = "secrets.json";
    // A secrets file is a few kilobytes; anything far larger is not one this store wrote.
    static constexpr qint64 maxFileBytes = 8 * 1024 * 1024;

    // Moves an unusable file aside; gives its new path, or none when the move failed.
    using Quarantine = std::function<std::optional<QString>(QString const& path, qint64 epochMs)>;

    FileSecretStore(FolderSource folder, std::shared_ptr<SecretKeySource> keys, std::shared_ptr<async::AsyncLock> lock,
        Quarantine quarantine = {});

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    struct Entry {
        QString key;
        QString stored; // as in the file: protected, or plain from an older file
        std::optional<QString> plain; // the value, once known
    };

    void loadNow();
    void quarantine(QString const& reason);
    Entry* find(QString const& key);
    std::optional<QString> valueOf(QString const& key);
    bool needsFileKeyToRead(QString const& key);
    bool needsFileKeyToWrite() const;
    void flushNow();

    FolderSource m_folder;
    std::shared_ptr<SecretKeySource> m_keys;
    std::shared_ptr<async::AsyncLock> m_lock;
    Quarantine m_quarantine;
    async::RunOnce<void> m_load;
    QString m_path;
    std::vector<Entry> m_entries;
    std::optional<QByteArray> m_fileKey;
    // Set when an unreadable file could not be moved aside: writing would destroy it.
    bool m_refuseWrites = false;
};

// A keychain that earlier builds kept secrets in; read and delete only. Both throw on
// failure; a read answers none when the keychain holds no entry for the key.
class LegacySecretSource {
public:
    virtual ~LegacySecretSource() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

class MigratingSecretStore : public SecretStore {
public:
    static constexpr char const* migratedPreference = "secrets_file_migrated_v1";

    MigratingSecretStore(std::shared_ptr<SecretStore> files, std::shared_ptr<prefs::PreferencesStore> preferences,
        std::vector<std::shared_ptr<LegacySecretSource>> sources);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    QCoro::Task<> migrateLegacySecrets();

private:
    std::shared_ptr<SecretStore> m_files;
    std::shared_ptr<prefs::PreferencesStore> m_preferences;
    std::vector<std::shared_ptr<LegacySecretSource>> m_sources;
    async::RunOnce<void> m_migration;
};

// The store users get: the file store over the Application Support folder, its key in the
// system keyring (or the private key file), and no legacy sources, since no earlier build
// on this platform kept secrets in a keychain.
std::shared_ptr<SecretStore> createSecretStore(std::shared_ptr<prefs::PreferencesStore> preferences);

} // namespace tessarin::storage
