#include "app/core/storage/modes/storage_prefs.h"

#include "app/platform/prefs/preferences_store.h"

namespace tessarin::storage {

QString storageKey(StorageCollection collection)
{
    switch (collection) {
    case StorageCollection::regulationNotes:
        return QStringLiteral("regulation_user_notes");
    case StorageCollection::topicNotes:
        return QStringLiteral("topic_user_notes");
    case StorageCollection::regulationBookmarks:
        return QStringLiteral("regulation_bookmarks");
    case StorageCollection::decisionmkBookmarks:
        return QStringLiteral("decisionmks_bookmarks");
    case StorageCollection::topicBookmarks:
        return QStringLiteral("topic_bookmarks");
    case StorageCollection::topics:
        return QStringLiteral("topics");
    case StorageCollection::entityFollows:
        return QStringLiteral("entity_follows");
    }
    return {};
}

QString storageModePreferenceKey(StorageCollection collection)
{
    return QStringLiteral("storage_mode_") + storageKey(collection);
}

QString describeFamilyKey(StorageCollection collection)
{
    switch (collection) {
    case StorageCollection::regulationNotes:
        return QStringLiteral("regulationNotes");
    case StorageCollection::topicNotes:
        return QStringLiteral("topicNotes");
    case StorageCollection::regulationBookmarks:
        return QStringLiteral("regulationBookmarks");
    case StorageCollection::decisionmkBookmarks:
        return QStringLiteral("decisionmkBookmarks");
    case StorageCollection::topicBookmarks:
        return QStringLiteral("topicBookmarks");
    case StorageCollection::topics:
        return QStringLiteral("topics");
    case StorageCollection::entityFollows:
        return QStringLiteral("entityFollows");
    }
    return {};
}

StorageModes storageModesFrom(prefs::PreferencesStore const& preferences)
{
    StorageModes modes;
    for (auto collection : allStorageCollections) {
        auto stored = preferences.getString(storageModePreferenceKey(collection));
        modes[collection] = stored && *stored == QLatin1String("cloud") ? StorageMode::cloud : StorageMode::local;
    }
    return modes;
}

} // namespace tessarin::storage
