#pragma once

// Where each of the seven kinds of user data lives: in the app database on this device
// (local) or in the product backend (cloud). The modes come only from values already in the
// preferences; this program never writes one, and a kind without a valid choice is local.

#include <QString>
#include <array>
#include <map>

namespace tessarin::prefs {
class PreferencesStore;
}

namespace tessarin::storage {

enum class StorageMode { local, cloud };

enum class StorageCollection {
    regulationNotes,
    topicNotes,
    regulationBookmarks,
    decisionmkBookmarks,
    topicBookmarks,
    topics,
    entityFollows,
};

inline constexpr std::array<StorageCollection, 7> allStorageCollections {
    StorageCollection::regulationNotes,
    StorageCollection::topicNotes,
    StorageCollection::regulationBookmarks,
    StorageCollection::decisionmkBookmarks,
    StorageCollection::topicBookmarks,
    StorageCollection::topics,
    StorageCollection::entityFollows,
};

// The text that forms the collection's preference key (and, but for MK decision bookmarks,
// the name of its records-backend collection).
QString storageKey(StorageCollection collection);
// "storage_mode_" followed by the storage key.
QString storageModePreferenceKey(StorageCollection collection);
// The member's own name, as diagnostics show it.
QString describeFamilyKey(StorageCollection collection);

using StorageModes = std::map<StorageCollection, StorageMode>;

// Every collection's mode: "cloud" or "local" exactly as stored, anything else local.
StorageModes storageModesFrom(prefs::PreferencesStore const& preferences);

} // namespace tessarin::storage
