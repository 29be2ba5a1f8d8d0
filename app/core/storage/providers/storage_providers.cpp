#include "app/core/storage/providers/storage_providers.h"

#include "app/core/shell/shell_providers.h"
#include "app/platform/prefs/preferences_store.h"

namespace tessarin::storage {

StorageModes StoragePrefs::build()
{
    auto preferences = ref().watch(shell::appPreferencesProvider);
    return storageModesFrom(*preferences);
}

const state::NotifierProvider<StoragePrefs> storagePrefsProvider(
    QStringLiteral("storagePrefsProvider"), state::Lifetime::AutoDispose);

const state::ProviderFamily<StorageCollection, state::Provider<StorageMode>> storageModeProvider(
    QStringLiteral("storageModeProvider"), state::Lifetime::AutoDispose, [](StorageCollection const& collection) {
        return [collection](state::Ref& ref) { return ref.watch(storagePrefsProvider).at(collection); };
    });

const state::Provider<std::shared_ptr<SecretStore>> secretStoreProvider(
    QStringLiteral("secretStoreProvider"),
    [](state::Ref& ref) { return createSecretStore(ref.watch(shell::appPreferencesProvider)); },
    state::Lifetime::KeepAlive);

} // namespace tessarin::storage
