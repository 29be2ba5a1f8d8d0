#pragma once

// Local storage: what the rest of the App uses. Each job has its folder: database/,
// tables/ and queries/ for the app database, secrets/ for the secret store, modes/ for the
// storage modes and the providers that read the preferences.
//
// The app database ("tessarin_local.sqlite" in the application data folder, schema version 19):
//   AppDatabase                 asynchronous queries, generic typed reads and writes, watched
//                               queries, transactions, clearAllLocal; one worker, one connection
//   appDatabaseProvider         the run's one instance; databaseMaintenanceProvider injects the
//                               version store's upkeep
//   openDatabaseFile            opens, creates or upgrades a file synchronously; refuses a
//                               file this user may not write
//   defaultDatabasePath         where the file lives; databasePathForStart moves it there
//                               from the Documents folder of older builds
//   the 19 row classes with their value sets (tables_*.h), newLocalId
//   queries::*                  the synchronous cores, usable inside AppDatabase::transaction
// The secret store ("secrets.json" in the application data folder, values protected at rest):
//   SecretStore, FileSecretStore, MigratingSecretStore, createSecretStore, SecretKeys,
//   knownSecretKeys, secretStoreProvider
// The storage modes of the seven kinds of user data:
//   StorageMode, StorageCollection, storageModesFrom, storagePrefsProvider,
//   storageModeProvider

#include "app/core/storage/database/app_database.h"
#include "app/core/storage/database/database_location.h"
#include "app/core/storage/database/database_open.h"
#include "app/core/storage/database/database_provider.h"
#include "app/core/storage/database/local_id.h"
#include "app/core/storage/database/schema.h"
#include "app/core/storage/modes/storage_prefs.h"
#include "app/core/storage/modes/storage_providers.h"
#include "app/core/storage/secrets/secret_keys.h"
#include "app/core/storage/secrets/secret_store.h"
