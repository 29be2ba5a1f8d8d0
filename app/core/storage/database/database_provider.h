#pragma once

// The state container's way to the one app database of a run.

#include "app/core/storage/database/app_database.h"
#include "app/platform/state/state.h"

#include <functional>
#include <memory>

namespace tessarin::storage {

// Background upkeep that starts with every new database instance (the version store's
// merging of duplicates and collection of orphans). Start-up overrides it with the version
// store's maintenance; by default there is none. Failures are the maintenance's own business.
using DatabaseMaintenance = std::function<QCoro::Task<void>(std::shared_ptr<AppDatabase>)>;
extern const state::Provider<DatabaseMaintenance> databaseMaintenanceProvider;

// "tessarin_local.sqlite" in the application data folder (moved there from the Documents
// folder when an older build left it there); kept alive for the container's life.
// Disposing it closes the database; the maintenance starts after the build returns.
extern const state::Provider<std::shared_ptr<AppDatabase>> appDatabaseProvider;

// The database at `path` with its maintenance queued, as the provider makes it.
std::shared_ptr<AppDatabase> appDatabase(QString const& path, DatabaseMaintenance maintenance);

} // namespace tessarin::storage
