// Loading a preferences file from arbitrary bytes. A file that decodes is left exactly as
// it was and every key answers every getter; one that does not is moved aside whole (its
// bytes kept for the user) and the store starts empty. Nothing is lost either way.

#include "app/platform/prefs/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace tessarin::prefs;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "preferences fuzz: %s\n", what);
        std::abort();
    }
}

QByteArray readAll(QString const& path)
{
    QFile file(path);
    require(file.open(QIODevice::ReadOnly), "a file the store should have kept cannot be read");
    return file.readAll();
}

QString const& filePath()
{
    // One private folder per process, removed when it ends.
    static QTemporaryDir folder;
    static QString const path = [] {
        require(folder.isValid(), "no temporary folder");
        // Every undecodable input is reported; the fuzzer runs far too many for that.
        QLoggingCategory::setFilterRules(QStringLiteral("tessarin.prefs.warning=false"));
        return QDir(folder.path()).filePath(QString::fromLatin1(PreferencesStore::fileName));
    }();
    return path;
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QString const& path = filePath();
    QByteArray const bytes(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
            "cannot write the input file");
    }

    auto const store = PreferencesStore::open(path);
    require(store->isPersistent(), "a readable file left the store in memory");
    if (auto const& moved = store->quarantinedTo()) {
        require(!QFile::exists(path), "an undecodable file stayed in place");
        require(readAll(*moved) == bytes, "the file moved aside lost bytes");
        require(store->keys().isEmpty(), "a store over an undecodable file is not empty");
        QFile::remove(*moved);
    } else {
        require(readAll(path) == bytes, "loading changed the file");
        for (auto const& key : store->keys()) {
            require(store->contains(key), "a listed key is not contained");
            (void)store->getString(key);
            (void)store->getBool(key);
            (void)store->getInt(key);
            (void)store->getDouble(key);
            (void)store->getStringList(key);
        }
    }
    QFile::remove(path);
    return 0;
}
