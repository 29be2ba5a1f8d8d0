#include "app/core/storage/modes/storage_providers.h"

#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"

namespace tessarin::storage {

StorageModes StoragePrefs::build()
{
    auto preferences = ref().watch(prefs::appPreferencesProvider);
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
    [](state::Ref& ref) { return createSecretStore(ref.watch(prefs::appPreferencesProvider)); },
    state::Lifetime::KeepAlive);

} // namespace tessarin::storage
