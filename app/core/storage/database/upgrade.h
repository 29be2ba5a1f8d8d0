#pragma once

// Upgrades of older database files to the current schema.

#include "app/core/storage/database/connection.h"

namespace tessarin::storage {

// Brings a file of an older schema version to the current one. The caller runs it inside
// the transaction that also stores the new version, so a failure leaves the file as it was.
// Every column is looked up before it is added, so a half-applied earlier attempt is
// finished rather than failed; a last pass adds any current table or column still missing.
DbResult<void> upgradeSchema(Connection& db, int oldVersion);

} // namespace tessarin::storage
