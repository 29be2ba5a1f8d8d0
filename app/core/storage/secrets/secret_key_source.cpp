#include "app/core/storage/secrets/secret_key_source.h"

#include "app/core/storage/secrets/secret_crypto.h"
#include "app/core/storage/secrets/secret_store.h"
#include "app/platform/errors/errors.h"
#include "app/platform/files/regular_file.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <qt6keychain/keychain.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::storage {

namespace {

    QString const keyringService = QStringLiteral("tessarin");
    QString const keyringEntry = QStringLiteral("secrets-file-key");

    errors::AppException keyError(QString const& what) { return errors::AppException(what); }

    // The key folder is made private even when it existed with wider permissions.
    void preparePrivateFolder(QString const& folder)
    {
        if (!QDir().mkpath(folder))
            throw keyError(QStringLiteral("Cannot create the key folder %1").arg(folder));
        if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
            throw keyError(QStringLiteral("Cannot protect the key folder %1").arg(folder));
    }

} // namespace

KeyFileSource::KeyFileSource(QString filePath)
    : m_path(std::move(filePath))
{
}

std::optional<QByteArray> KeyFileSource::loadNow() const
{
    auto read = files::readRegularFile(m_path, secretFileKeyBytes, files::Links::refuse);
    if (read.status == files::FileReadStatus::missing)
        return std::nullopt;
    if (read.status == files::FileReadStatus::unreadable || read.status == files::FileReadStatus::changing)
        throw keyError(QStringLiteral("Cannot open the key file %1").arg(m_path));
    if (!read.ok() || read.bytes.size() != secretFileKeyBytes)
        throw keyError(QStringLiteral("The key file %1 is not a key this application made").arg(m_path));
    return std::move(read.bytes);
}

QByteArray KeyFileSource::createNow() const
{
    if (auto existing = loadNow())
        return *existing;
    preparePrivateFolder(QFileInfo(m_path).absolutePath());
    auto key = randomBytes(secretFileKeyBytes);
    if (!key)
        throw keyError(QStringLiteral("The system random source failed"));
    QByteArray const name = QFile::encodeName(m_path);
    // Created exclusively with its final mode, so no other reader ever sees it wider.
    int const fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw keyError(QStringLiteral("Cannot create the key file %1").arg(m_path));
    bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, key->constData(), key->size()) == key->size() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(name.constData());
        throw keyError(QStringLiteral("Cannot write the key file %1").arg(m_path));
    }
    return *key;
}

QCoro::Task<std::optional<QByteArray>> KeyFileSource::load() { co_return loadNow(); }

QCoro::Task<QByteArray> KeyFileSource::loadOrCreate() { co_return createNow(); }

namespace {

    KeyringAnswer::Status statusOf(QKeychain::Error error)
    {
        switch (error) {
        case QKeychain::NoError:
            return KeyringAnswer::Status::Found;
        case QKeychain::EntryNotFound:
            return KeyringAnswer::Status::NotFound;
        case QKeychain::AccessDenied:
        case QKeychain::AccessDeniedByUser:
            return KeyringAnswer::Status::Denied;
        default:
            return KeyringAnswer::Status::Unavailable;
        }
    }

    class SystemKeyringEntry : public KeyringEntry {
    public:
        QCoro::Task<KeyringAnswer> read() override
        {
            QKeychain::ReadPasswordJob job(keyringService);
            job.setAutoDelete(false);
            job.setKey(keyringEntry);
            job.start();
            co_await qCoro(&job, &QKeychain::Job::finished);
            co_return KeyringAnswer { statusOf(job.error()), job.binaryData() };
        }

        QCoro::Task<KeyringAnswer> write(QByteArray data) override
        {
            QKeychain::WritePasswordJob job(keyringService);
            job.setAutoDelete(false);
            job.setKey(keyringEntry);
            job.setBinaryData(data);
            job.start();
            co_await qCoro(&job, &QKeychain::Job::finished);
            co_return KeyringAnswer { statusOf(job.error()), {} };
        }
    };

    errors::AppException keyringRefused()
    {
        return keyError(QStringLiteral("The system keyring refused access to the secrets file key"));
    }

} // namespace

std::shared_ptr<KeyringEntry> systemKeyringEntry() { return std::make_shared<SystemKeyringEntry>(); }

KeyringKeySource::KeyringKeySource(QString fallbackKeyFile, std::shared_ptr<KeyringEntry> keyring)
    : m_fallback(std::move(fallbackKeyFile))
    , m_keyring(std::move(keyring))
{
}

QString KeyringKeySource::defaultFallbackPath()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("tessarin/keys/secrets.key"));
}

void KeyringKeySource::warnFallback()
{
    if (std::exchange(m_warned, true))
        return;
    qCWarning(lcSecrets) << "No system keyring is available; the secrets file key is kept in" << m_fallback.filePath();
}

QCoro::Task<std::optional<QByteArray>> KeyringKeySource::load()
{
    // A key file exists only when the keyring was missing at creation; it then stays the key.
    std::optional<QByteArray> fromFile = m_fallback.loadNow();
    if (fromFile)
        co_return fromFile;
    KeyringAnswer const answer = co_await m_keyring->read();
    switch (answer.status) {
    case KeyringAnswer::Status::Found: {
        auto decoded = QByteArray::fromBase64(answer.data);
        if (decoded.size() == secretFileKeyBytes)
            co_return decoded;
        throw keyError(QStringLiteral("The keyring holds a damaged secrets file key"));
    }
    case KeyringAnswer::Status::NotFound:
    case KeyringAnswer::Status::Denied:
        co_return std::nullopt;
    case KeyringAnswer::Status::Unavailable:
        break;
    }
    warnFallback();
    co_return std::nullopt;
}

QCoro::Task<QByteArray> KeyringKeySource::loadOrCreate()
{
    if (std::optional<QByteArray> fromFile = m_fallback.loadNow())
        co_return *fromFile;
    KeyringAnswer const answer = co_await m_keyring->read();
    if (answer.status == KeyringAnswer::Status::Denied)
        throw keyringRefused();
    if (answer.status == KeyringAnswer::Status::Found) {
        auto decoded = QByteArray::fromBase64(answer.data);
        if (decoded.size() != secretFileKeyBytes)
            throw keyError(QStringLiteral("The keyring holds a damaged secrets file key"));
        co_return decoded;
    }
    if (answer.status == KeyringAnswer::Status::Unavailable) {
        warnFallback();
        co_return m_fallback.createNow();
    }
    auto key = randomBytes(secretFileKeyBytes);
    if (!key)
        throw keyError(QStringLiteral("The system random source failed"));
    KeyringAnswer const stored = co_await m_keyring->write(key->toBase64());
    if (stored.status == KeyringAnswer::Status::Found)
        co_return *key;
    if (stored.status == KeyringAnswer::Status::Denied)
        throw keyringRefused();
    warnFallback();
    co_return m_fallback.createNow();
}

} // namespace tessarin::storage
