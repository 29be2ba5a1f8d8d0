#pragma once

// The errors of local storage, with the texts a caller may log or show.

#include <QString>
#include <expected>

namespace tessarin::storage {

// What went wrong in the local database; the message is the text a caller may log or show.
enum class StorageErrorKind {
    Sqlite, // SQLite refused a statement or the file
    InvalidData, // a value set failed its integrity check, nothing was written
    BadRow, // a stored row could not be read into its row class
    NewerVersion, // the file was written by a newer schema
    ReadOnly, // the file (or its folder) may not be written by this user
    Closed, // the database was closed
    Io, // files and folders around the store
    Crypto, // protecting or unprotecting a secret
};

struct StorageError {
    StorageErrorKind kind = StorageErrorKind::Sqlite;
    QString message;
};

template <class T> using DbResult = std::expected<T, StorageError>;

inline std::unexpected<StorageError> storageFailure(StorageErrorKind kind, QString message)
{
    return std::unexpected(StorageError { kind, std::move(message) });
}

inline constexpr char const* newerVersionMessage = "The local database was written by a newer version of Tessarin";
// Followed by the file's path.
inline constexpr char const* readOnlyMessage = "The local database is read-only: ";

} // namespace tessarin::storage
