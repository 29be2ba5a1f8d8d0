#pragma once

// Where the app database lives. Its file is in the application data folder, next to the
// preferences and the version blobs; older builds kept it loose in the user's Documents
// folder, and a file found there is moved on start. SQLite's own temporary files (large
// sorts, temporary tables) go to a private folder of this process, never to the shared
// temporary folder under a name others could guess.

#include "app/core/storage/database/storage_error.h"

#include <QString>

namespace tessarin::storage {

inline constexpr char const* databaseFileName = "tessarin_local.sqlite";

// "tessarin_local.sqlite" in QStandardPaths::AppDataLocation (the application name must be
// set first).
QString defaultDatabasePath();

// Where older builds kept the file: the Documents folder, or the home folder without one.
QString legacyDatabasePath();

// Moves the database at `from` with its -wal and -shm files to `to`, when `to` holds no
// database yet. The main file moves last, so an interrupted move leaves it where it was and
// the next start completes the move; -wal or -shm files at `to` without a main file beside
// them are such leftovers and give way to the ones that belong to the moved file. Answers
// whether a file was moved; nothing is moved when `from` holds no database or `to` already
// does.
DbResult<bool> moveLegacyDatabase(QString const& from, QString const& to);

// The path this run opens: the default path, after moving a database from the legacy
// place there. When that move fails the file is used where it is for this run (the failure
// is logged), so nothing the user stored goes missing.
QString databasePathForStart();

// The process's private folder (mode 0700) for SQLite's temporary files, made on the first
// call and removed at exit; empty when it could not be made.
QString sqliteTemporaryFolder();

} // namespace tessarin::storage
