#include "app/core/storage/secrets/secret_crypto.h"
#include "app/core/storage/secrets/secret_store.h"
#include "app/core/storage/secrets/secrets_file.h"
#include "app/platform/errors/errors.h"
#include "app/platform/files/owned_file.h"
#include "app/platform/files/regular_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcSecrets, "tessarin.secrets")

namespace tessarin::storage {

FileSecretStore::FileSecretStore(FolderSource folder, std::shared_ptr<SecretKeySource> keys,
    std::shared_ptr<async::AsyncLock> lock, Quarantine quarantine)
    : m_folder(std::move(folder))
    , m_keys(std::move(keys))
    , m_lock(std::move(lock))
    , m_quarantine(quarantine ? std::move(quarantine) : Quarantine(&files::quarantineFile))
    , m_load([this]() -> QCoro::Task<> {
        loadNow();
        co_return;
    })
{
}

void FileSecretStore::quarantine(QString const& reason)
{
    qCWarning(lcSecrets) << "The secrets file is unusable (" << reason << "); moving it aside";
    auto moved = m_quarantine(m_path, QDateTime::currentMSecsSinceEpoch());
    if (moved) {
        ::chmod(QFile::encodeName(*moved).constData(), 0600);
        return;
    }
    qCWarning(lcSecrets)
        << "The unusable secrets file could not be moved aside; it is left untouched and no secret will be written";
    m_refuseWrites = true;
}

void FileSecretStore::loadNow()
{
    QString const folder = m_folder();
    if (folder.isEmpty())
        throw errors::AppException(QStringLiteral("The Application Support folder cannot be located"));
    if (!QDir().mkpath(folder))
        throw errors::AppException(QStringLiteral("Cannot create the folder %1").arg(folder));
    m_path = QDir(folder).filePath(QString::fromLatin1(fileName));

    auto read = files::readRegularFile(m_path, maxFileBytes, files::Links::refuse);
    switch (read.status) {
    case files::FileReadStatus::ok:
        break;
    case files::FileReadStatus::missing:
        return;
    case files::FileReadStatus::notRegular:
    case files::FileReadStatus::tooLarge:
        quarantine(QStringLiteral("not a regular file of a plausible size"));
        return;
    case files::FileReadStatus::unreadable:
        quarantine(files::describeFileRead(read, maxFileBytes));
        return;
    case files::FileReadStatus::changing:
        // Only this store writes the file; a file that will not hold still is left alone.
        throw errors::AppException(QStringLiteral("The secrets file %1 kept changing while it was read").arg(m_path));
    }
    auto parsed = parseSecretsFile(read.bytes);
    if (!parsed) {
        quarantine(QStringLiteral("not a secrets file of version 1"));
        return;
    }
    for (auto& entry : *parsed)
        m_entries.push_back({ std::move(entry.key), std::move(entry.value), std::nullopt });
}

FileSecretStore::Entry* FileSecretStore::find(QString const& key)
{
    for (auto& e : m_entries)
        if (e.key == key)
            return &e;
    return nullptr;
}

bool FileSecretStore::needsFileKeyToRead(QString const& key)
{
    Entry* e = find(key);
    return e && !e->plain && isProtectedSecret(e->stored) && !m_fileKey;
}

std::optional<QString> FileSecretStore::valueOf(QString const& key)
{
    Entry* e = find(key);
    if (!e)
        return std::nullopt;
    if (e->plain)
        return e->plain;
    if (!isProtectedSecret(e->stored))
        return e->stored;
    // A value that cannot be unprotected (another key, damage) reads as none and stays in
    // the file as it is until this key is written again.
    if (m_fileKey)
        e->plain = unprotectSecret(*m_fileKey, e->key, e->stored);
    return e->plain;
}

QCoro::Task<std::optional<QString>> FileSecretStore::read(QString key)
{
    co_await m_load.get();
    bool const needsKey = needsFileKeyToRead(key);
    if (needsKey) {
        // A write may have made the key while this look-up ran; never forget a known key.
        std::optional<QByteArray> loaded = co_await m_keys->load();
        if (loaded && !m_fileKey)
            m_fileKey = std::move(loaded);
    }
    co_return valueOf(key);
}

bool FileSecretStore::needsFileKeyToWrite() const
{
    if (m_fileKey)
        return false;
    for (auto const& e : m_entries)
        if (!isProtectedSecret(e.stored) || e.plain)
            return true;
    return false;
}

void FileSecretStore::flushNow()
{
    if (m_refuseWrites)
        throw errors::AppException(
            QStringLiteral("The secrets file could not be read or moved aside, so it was left as it is"));
    std::vector<SecretsFileEntry> entries;
    for (auto& e : m_entries) {
        // Every value leaves memory protected: new values, and plain values of an older file.
        if (e.plain || !isProtectedSecret(e.stored)) {
            QString const plain = e.plain ? *e.plain : e.stored;
            auto protectedValue = m_fileKey ? protectSecret(*m_fileKey, e.key, plain) : std::nullopt;
            if (!protectedValue)
                throw errors::AppException(QStringLiteral("A secret could not be protected"));
            e.stored = *protectedValue;
            e.plain = plain;
        }
        entries.push_back({ e.key, e.stored });
    }
    // The folder is made again when something removed it while the application ran.
    if (QString const folder = QFileInfo(m_path).absolutePath(); !QDir().mkpath(folder))
        throw errors::AppException(QStringLiteral("Cannot create the folder %1").arg(folder));
    auto written = files::writeFileAtomically(m_path, encodeSecretsFile(entries));
    if (!written)
        throw errors::AppException(written.error());
}

QCoro::Task<> FileSecretStore::write(QString key, QString value)
{
    auto guard = co_await m_lock->lock();
    co_await m_load.get();
    Entry* existing = find(key);
    if (existing) {
        existing->plain = value;
        existing->stored.clear();
    } else {
        m_entries.push_back({ key, QString(), value });
    }
    bool const needsKey = needsFileKeyToWrite();
    if (needsKey)
        m_fileKey = co_await m_keys->loadOrCreate();
    flushNow();
}

QCoro::Task<> FileSecretStore::remove(QString key)
{
    auto guard = co_await m_lock->lock();
    co_await m_load.get();
    auto const before = m_entries.size();
    std::erase_if(m_entries, [&](Entry const& e) { return e.key == key; });
    bool const removed = m_entries.size() != before;
    bool const needsKey = removed && needsFileKeyToWrite();
    if (needsKey)
        m_fileKey = co_await m_keys->loadOrCreate();
    if (removed)
        flushNow();
}

} // namespace tessarin::storage
