#include "app/core/versioning/version_providers.h"

#include "app/core/storage/database/watch_delivery.h"
#include "app/core/versioning/hashing.h"
#include "app/core/versioning/preview.h"

namespace tessarin::versioning {

const state::Provider<std::shared_ptr<VersionStore>> versionStoreProvider(
    QStringLiteral("versionStoreProvider"),
    [](state::Ref& ref) {
        std::shared_ptr<storage::AppDatabase> db = ref.watch(storage::appDatabaseProvider);
        // The store only refers to the database; the deleter keeps the database alive for
        // as long as anyone holds the store.
        return std::shared_ptr<VersionStore>(new VersionStore(*db, hashVersionBytes, extractVersionPreview),
            [db](VersionStore* store) { delete store; });
    },
    state::Lifetime::KeepAlive);

storage::DatabaseMaintenance versionStoreMaintenance()
{
    return [](std::shared_ptr<storage::AppDatabase> db) -> QCoro::Task<void> { co_await runStartupMaintenance(*db); };
}

QString describeFamilyKey(DocumentOwner const& owner) { return owner.userId ? *owner.userId : QStringLiteral("null"); }

template <class T> QCoro::Task<T> WatchedListNotifier<T>::watchWith(Start start)
{
    m_handle.reset();
    m_store = this->ref().watch(versionStoreProvider);
    auto first = std::make_shared<async::SharedPromise<T>>();
    m_handle = start(*m_store, storage::watchDelivery<T, VersionStoreError>(first, [this](state::AsyncValue<T> value) {
        if (this->mounted())
            this->setState(std::move(value));
    }));
    co_return co_await first->future();
}

QCoro::Task<std::vector<TrackedDocument>> TrackedDocumentsNotifier::build()
{
    auto owner = m_owner;
    Start start = [owner](VersionStore& store, storage::Listener<std::vector<TrackedDocument>> listener) {
        return store.watchDocuments(owner.userId, std::move(listener));
    };
    co_return co_await watchWith(std::move(start));
}

QCoro::Task<std::vector<DocumentVersion>> DocumentVersionsNotifier::build()
{
    auto id = m_documentId;
    Start start = [id](VersionStore& store, storage::Listener<std::vector<DocumentVersion>> listener) {
        return store.watchVersions(id, std::move(listener));
    };
    co_return co_await watchWith(std::move(start));
}

const state::ProviderFamily<DocumentOwner, state::AsyncNotifierProvider<TrackedDocumentsNotifier>>
    trackedDocumentsProvider(
        QStringLiteral("trackedDocumentsProvider"), state::Lifetime::AutoDispose, [](DocumentOwner const& owner) {
            return [owner] { return std::make_unique<TrackedDocumentsNotifier>(owner); };
        });

const state::ProviderFamily<QString, state::AsyncNotifierProvider<DocumentVersionsNotifier>> documentVersionsProvider(
    QStringLiteral("documentVersionsProvider"), state::Lifetime::AutoDispose, [](QString const& documentId) {
        return [documentId] { return std::make_unique<DocumentVersionsNotifier>(documentId); };
    });

} // namespace tessarin::versioning
