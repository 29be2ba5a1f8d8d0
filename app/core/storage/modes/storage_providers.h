#pragma once

// The storage providers that read the preferences: the storage modes and the secret store.
// Both follow prefs::appPreferencesProvider.

#include "app/core/storage/modes/storage_prefs.h"
#include "app/core/storage/secrets/secret_store.h"
#include "app/platform/state/state.h"

#include <memory>

namespace tessarin::storage {

// Every collection's mode, rebuilt whenever the preferences provider changes.
class StoragePrefs : public state::Notifier<StorageModes> {
public:
    StorageModes build() override;
};

extern const state::NotifierProvider<StoragePrefs> storagePrefsProvider;
// One member per collection: its mode, following storagePrefsProvider.
extern const state::ProviderFamily<StorageCollection, state::Provider<StorageMode>> storageModeProvider;

// The secret store of the container; kept alive, made from the preferences store.
extern const state::Provider<std::shared_ptr<SecretStore>> secretStoreProvider;

} // namespace tessarin::storage
