#pragma once

// The version store in the state container.

#include "app/core/storage/database/database_provider.h"
#include "app/core/versioning/version_store.h"
#include "app/platform/state/state.h"

#include <functional>
#include <memory>

namespace tessarin::versioning {

// The store over the app database, with the application's hashing and preview functions
// (large contents leave the main thread). Kept alive; a new database gives a new store.
extern const state::Provider<std::shared_ptr<VersionStore>> versionStoreProvider;

// What start-up installs as the database's maintenance (databaseMaintenanceProvider): the
// crash repair, duplicate merge and orphan collection of runStartupMaintenance.
storage::DatabaseMaintenance versionStoreMaintenance();

// The owner whose documents a list shows; none for ownerless documents.
struct DocumentOwner {
    std::optional<QString> userId;
    bool operator==(DocumentOwner const&) const = default;
};
QString describeFamilyKey(DocumentOwner const& owner);

} // namespace tessarin::versioning

template <> struct std::hash<tessarin::versioning::DocumentOwner> {
    std::size_t operator()(tessarin::versioning::DocumentOwner const& owner) const noexcept
    {
        return owner.userId ? qHash(*owner.userId) * 31 + 1 : 0;
    }
};

namespace tessarin::versioning {

// A live list: the first result of a watched query, then every later one as new data.
template <class T> class WatchedListNotifier : public state::AsyncNotifier<T> {
protected:
    using Start = std::function<storage::WatchHandle(VersionStore&, storage::Listener<T>)>;
    QCoro::Task<T> watchWith(Start start);

private:
    storage::WatchHandle m_handle;
    std::shared_ptr<VersionStore> m_store;
};

class TrackedDocumentsNotifier : public WatchedListNotifier<std::vector<TrackedDocument>> {
public:
    explicit TrackedDocumentsNotifier(DocumentOwner owner)
        : m_owner(std::move(owner))
    {
    }
    QCoro::Task<std::vector<TrackedDocument>> build() override;

private:
    DocumentOwner m_owner;
};

class DocumentVersionsNotifier : public WatchedListNotifier<std::vector<DocumentVersion>> {
public:
    explicit DocumentVersionsNotifier(QString documentId)
        : m_documentId(std::move(documentId))
    {
    }
    QCoro::Task<std::vector<DocumentVersion>> build() override;

private:
    QString m_documentId;
};

// An owner's documents, most recently updated first.
extern const state::ProviderFamily<DocumentOwner, state::AsyncNotifierProvider<TrackedDocumentsNotifier>>
    trackedDocumentsProvider;
// A document's versions, newest first.
extern const state::ProviderFamily<QString, state::AsyncNotifierProvider<DocumentVersionsNotifier>>
    documentVersionsProvider;

} // namespace tessarin::versioning
