#pragma once

// Where the key that protects the secrets file comes from: a key file of its own or the
// system keychain.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tessarin::storage {

// Where the secrets file's key lives. `load` answers the key or none when no key has been
// made yet; `loadOrCreate` makes one on first need. Both throw errors::AppException when the
// place that should hold the key cannot be used.
class SecretKeySource {
public:
    virtual ~SecretKeySource() = default;
    virtual QCoro::Task<std::optional<QByteArray>> load() = 0;
    virtual QCoro::Task<QByteArray> loadOrCreate() = 0;
};

// The key in a file of its own (mode 0600) inside a private folder (mode 0700).
class KeyFileSource : public SecretKeySource {
public:
    explicit KeyFileSource(QString filePath);
    QCoro::Task<std::optional<QByteArray>> load() override;
    QCoro::Task<QByteArray> loadOrCreate() override;
    QString const& filePath() const { return m_path; }

    // Synchronous forms, used by the keyring fallback.
    std::optional<QByteArray> loadNow() const;
    QByteArray createNow() const;

private:
    QString m_path;
};

// What the system keyring answered for the secrets file key.
struct KeyringAnswer {
    enum class Status {
        Found, // read: the stored data; write: stored
        NotFound, // no entry yet
        Denied, // a keyring answered but refused access (locked, or the user declined)
        Unavailable, // no keyring answers at all
    };
    Status status = Status::Unavailable;
    QByteArray data;
};

// The keyring entry that holds the secrets file key.
class KeyringEntry {
public:
    virtual ~KeyringEntry() = default;
    virtual QCoro::Task<KeyringAnswer> read() = 0;
    virtual QCoro::Task<KeyringAnswer> write(QByteArray data) = 0;
};

// The entry in the system keyring, through QtKeychain.
std::shared_ptr<KeyringEntry> systemKeyringEntry();

// The key in the system keyring; where no keyring answers, in the key file with one warning.
// A keyring that answers but refuses access never leads to a new key: that would leave every
// value protected by the keyring's key unreadable once access is granted again.
class KeyringKeySource : public SecretKeySource {
public:
    explicit KeyringKeySource(QString fallbackKeyFile, std::shared_ptr<KeyringEntry> keyring = systemKeyringEntry());
    QCoro::Task<std::optional<QByteArray>> load() override;
    QCoro::Task<QByteArray> loadOrCreate() override;

    // "<config folder>/tessarin/keys/secrets.key": not beside the secrets file.
    static QString defaultFallbackPath();

private:
    void warnFallback();

    KeyFileSource m_fallback;
    std::shared_ptr<KeyringEntry> m_keyring;
    bool m_warned = false;
};

} // namespace tessarin::storage
