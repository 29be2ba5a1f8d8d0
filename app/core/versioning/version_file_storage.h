#pragma once
// The version store's files: content-addressed blobs and the per-version files of earlier
// builds.

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <expected>
#include <optional>

namespace tessarin::versioning {

// The files of the version store: one content-addressed blob file per distinct content in
// "tessarin-blobs", and the per-version files that earlier builds wrote into
// "tessarin-versions" (read, listed and deleted, never written). Both folders live in the
// application-support folder and are created whenever they are reached for and missing.
class VersionFileStorage {
public:
    // The folder that holds both; the application's data folder unless overridden (tools
    // and tests point it elsewhere). An empty text restores the default.
    static void setSupportDir(QString const& dir);
    static QString supportDir();

    static QString blobDir();
    static QString baseDir();

    // Only 64 lower-case hex digits name a blob; anything else could reach outside the
    // blob folder and is refused.
    static bool isDigest(QString const& digest);
    static QString blobPath(QString const& digest);

    // Stores the bytes under the digest and answers the file's absolute path. An existing
    // file of the same length is kept as it is. Otherwise the bytes go to "<digest>.tmp",
    // which is flushed to the disk before it is renamed over the final name, and the folder
    // is flushed after the rename, so a crash leaves either the old state or the whole file.
    static std::expected<QString, QString> writeBlob(QString const& digest, QByteArray const& bytes);
    // The blob's bytes; none for a blank or malformed digest, a missing file or any error.
    static std::optional<QByteArray> readBlob(QString const& digest);
    // Deletes the blob file when there is one; failures are ignored.
    static void deleteBlob(QString const& digest);

    // A per-version file of an earlier build: none for a blank path or a missing file; a
    // read error of an existing file is an error.
    static std::expected<std::optional<QByteArray>, QString> readVersionBytes(QString const& path);
    static void deleteVersionBytes(QString const& path);
    static void deleteDocumentDir(QString const& documentId);

    // Plain files directly inside the blob folder, without ".tmp" files; empty on error.
    static QSet<QString> knownBlobShas();
    // Plain files one level down in the versions folder, without ".tmp" files.
    static QSet<QString> knownVersionPaths();

    // Removes the ".tmp" files an interrupted blob write left behind; answers how many.
    static int removeStaleTemporaryFiles();
    // When a file was last written; none when it cannot be read.
    static std::optional<QDateTime> modifiedAt(QString const& path);
};

} // namespace tessarin::versioning
