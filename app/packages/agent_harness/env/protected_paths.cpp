#include "app/packages/agent_harness/env/protected_paths.h"

#include "app/platform/prefs/preferences_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessarin::agent_harness {

namespace {

    // The names under which the storage layer keeps the secret store, its key file and the
    // local database. They are written out here because the harness sits below the storage
    // layer and cannot include it: a change of those names must be made here as well.
    constexpr char const* secretStoreFileName = "secrets.json";
    constexpr char const* secretKeyFolder = "tessarin/keys";
    constexpr char const* secretKeyFileName = "secrets.key";
    constexpr char const* databaseFileName = "tessarin_local.sqlite";
    // SQLite names its companions after the main file.
    constexpr char const* databaseCompanions[] = { "-wal", "-shm", "-journal" };

    bool isInside(QString const& path, QString const& folder)
    {
        if (path == folder)
            return true;
        QString prefix = folder;
        if (!prefix.endsWith(u'/'))
            prefix += u'/';
        return path.startsWith(prefix);
    }

} // namespace

QString canonicalForm(QString const& absolutePath)
{
    QString const clean = QDir::cleanPath(absolutePath);
    // Walk up to the deepest part that exists, resolve that, and put the rest back on.
    QString existing = clean;
    QString rest;
    for (int depth = 0; depth < 4096; ++depth) {
        QFileInfo const info(existing);
        if (info.exists()) {
            QString const canonical = info.canonicalFilePath();
            if (!canonical.isEmpty())
                return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + u'/' + rest);
        }
        qsizetype const slash = existing.lastIndexOf(u'/');
        if (slash <= 0)
            break;
        QString const segment = existing.mid(slash + 1);
        rest = rest.isEmpty() ? segment : segment + u'/' + rest;
        existing = existing.left(slash);
    }
    return clean;
}

ProtectedPaths::ProtectedPaths(QStringList files, QStringList folders)
    : m_files(std::move(files))
    , m_folders(std::move(folders))
{
}

ProtectedPaths ProtectedPaths::applicationOwnData()
{
    QStringList files;
    QStringList folders;
    QString const data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString const preferences = prefs::PreferencesStore::defaultFilePath();
    if (!preferences.isEmpty())
        files << preferences;
    if (!data.isEmpty()) {
        QDir const folder(data);
        files << folder.filePath(QString::fromLatin1(secretStoreFileName));
        QString const database = folder.filePath(QString::fromLatin1(databaseFileName));
        files << database;
        for (char const* suffix : databaseCompanions)
            files << database + QLatin1String(suffix);
    }
    QString const config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!config.isEmpty()) {
        QString const keys = QDir(config).filePath(QString::fromLatin1(secretKeyFolder));
        files << QDir(keys).filePath(QString::fromLatin1(secretKeyFileName));
        folders << keys;
    }
    return ProtectedPaths(std::move(files), std::move(folders));
}

bool ProtectedPaths::covers(QString const& absolutePath) const
{
    if (m_files.isEmpty() && m_folders.isEmpty())
        return false;
    QString const target = canonicalForm(absolutePath);
    // The protected places are resolved at every check: their folders may be links, and a
    // file may appear after the environment was made.
    for (QString const& file : m_files) {
        if (target == canonicalForm(file))
            return true;
    }
    for (QString const& folder : m_folders) {
        if (isInside(target, canonicalForm(folder)))
            return true;
    }
    return false;
}

QString ProtectedPaths::refusalMessage()
{
    return QStringLiteral("Access to the application's own data is not allowed");
}

} // namespace tessarin::agent_harness
