#pragma once

// Local storage: what the rest of the App uses.
//
// The app database ("tessarin_local.sqlite" in the Documents folder, schema version 19):
//   AppDatabase                 asynchronous queries, generic typed reads and writes, watched
//                               queries, transactions, clearAllLocal; one worker, one connection
//   appDatabaseProvider         the run's one instance; databaseMaintenanceProvider injects the
//                               version store's upkeep
//   openDatabaseFile            opens, creates or upgrades a file synchronously
//   the 19 row classes with their value sets (tables_*.h), newLocalId
//   queries::*                  the synchronous cores, usable inside AppDatabase::transaction
// The secret store ("secrets.json" in Application Support, values protected at rest):
//   SecretStore, FileSecretStore, MigratingSecretStore, createSecretStore, SecretKeys,
//   knownSecretKeys; secretStoreProvider in providers/
// The storage modes of the seven kinds of user data:
//   StorageMode, StorageCollection, storageModesFrom; storagePrefsProvider and
//   storageModeProvider in providers/

#include "app/core/storage/app_database.h"
#include "app/core/storage/database_open.h"
#include "app/core/storage/database_provider.h"
#include "app/core/storage/local_id.h"
#include "app/core/storage/schema.h"
#include "app/core/storage/secret_keys.h"
#include "app/core/storage/secret_store.h"
#include "app/core/storage/storage_prefs.h"
