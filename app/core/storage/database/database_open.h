#pragma once

// Opening the app database file: creation, upgrade to the current schema and the settings
// every connection runs with.

#include "app/core/storage/database/connection.h"

#include <memory>

namespace tessarin::storage {

// Opens the app database file at `path`, creating it (and its folder) when missing, and
// brings its schema to the current version:
// - a new file gets every table and index, then the current version;
// - an older file is upgraded in one transaction together with its new version number, so
//   a failed upgrade leaves the file exactly as it was;
// - a version-0 file that already holds tables is upgraded as if it were version 1;
// - a file of a newer version is refused and left untouched;
// - a file this user may not write is refused as read-only and left untouched.
// Every open then switches on WAL journaling and foreign-key enforcement.
DbResult<std::unique_ptr<Connection>> openDatabaseFile(QString const& path);

} // namespace tessarin::storage
