#pragma once

// The model catalog cache: for every key entry, the model list last fetched from its endpoint,
// with a loading flag and the last error. Lists stay fresh for ten minutes; refreshes of one
// entry for the same base URL are joined while one runs; an answer overtaken by a newer fetch
// is dropped; a failed refresh keeps the last good list beside its error.
//
// CatalogCache does the work and is tested without a container; ModelCatalogCache publishes it
// through modelCatalogCacheProvider.

#include "app/features/models/byok_entry.h"
#include "app/features/models/catalog_service.h"
#include "app/platform/async/clock.h"
#include "app/platform/async/shared_future.h"
#include "app/platform/state/state.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMap>

#include <chrono>
#include <functional>
#include <memory>

namespace tessarin::models {

// The catalog refreshes' diagnostics go to the debug log under "agent".
Q_DECLARE_LOGGING_CATEGORY(lcCatalog)

struct ModelCatalogEntryState {
    std::vector<ModelOption> options;
    QMap<QString, qint64> contextWindows;
    bool live = false;
    bool loading = false;
    std::optional<QString> error;
    std::optional<async::Clock::TimePoint> fetchedAt;
    QString baseUrl;

    static constexpr std::chrono::seconds freshFor { 600 };

    bool isFresh(async::Clock::TimePoint now) const;
    static ModelCatalogEntryState emptyFor(QString baseUrl);

    bool operator==(ModelCatalogEntryState const&) const = default;
};

using ModelCatalogStates = QMap<QString, ModelCatalogEntryState>;

enum class RefreshMode { IfStale, Force };

class CatalogCache : public std::enable_shared_from_this<CatalogCache> {
public:
    using KeyReader = std::function<QCoro::Task<std::optional<QString>>(QString)>;
    using Publish = std::function<void(ModelCatalogStates const&)>;

    CatalogCache(std::shared_ptr<ModelCatalogService> service, KeyReader readKey,
        async::Clock const& clock = async::systemClock());

    void onPublish(Publish publish) { m_publish = std::move(publish); }
    // After this nothing is published: answers that arrive later are dropped.
    void dispose();

    ModelCatalogStates const& states() const { return m_states; }
    std::optional<ModelCatalogEntryState> stateOf(QString const& entryId) const;

    // Completes when every entry's refresh has completed; never fails.
    QCoro::Task<> refresh(std::vector<ByokKeyEntry> entries, RefreshMode mode = RefreshMode::IfStale);

private:
    struct Inflight {
        QString baseUrl;
        async::SharedFuture<void> done;
        quint64 generation = 0;
    };

    async::SharedFuture<void> refreshEntry(ByokKeyEntry const& entry, RefreshMode mode);
    static QCoro::Task<> runFetch(
        std::shared_ptr<CatalogCache> self, ByokKeyEntry entry, quint64 generation, async::SharedPromise<void> done);
    QCoro::Task<> fetch(ByokKeyEntry entry, quint64 generation);
    void applyFailure(ByokKeyEntry const& entry, QString const& message);
    void set(QString const& entryId, ModelCatalogEntryState state);
    bool overtaken(QString const& entryId, quint64 generation) const;

    std::shared_ptr<ModelCatalogService> m_service;
    KeyReader m_readKey;
    async::Clock const& m_clock;
    ModelCatalogStates m_states;
    QHash<QString, Inflight> m_inflight;
    QHash<QString, quint64> m_generations;
    Publish m_publish;
    bool m_disposed = false;
};

class ModelCatalogCache : public state::Notifier<ModelCatalogStates> {
public:
    using MakeCache = std::function<std::shared_ptr<CatalogCache>(state::Ref&)>;

    ModelCatalogCache() = default;
    // Tests hand in a cache over a fake service or a manual clock.
    explicit ModelCatalogCache(MakeCache make);
    ~ModelCatalogCache() override;

    ModelCatalogStates build() override;
    QCoro::Task<> refresh(std::vector<ByokKeyEntry> entries, RefreshMode mode = RefreshMode::IfStale);

private:
    MakeCache m_make;
    std::shared_ptr<CatalogCache> m_cache;
};

extern const state::NotifierProvider<ModelCatalogCache> modelCatalogCacheProvider;

// What a picker offers for an entry: the cached list, then the provider's built-in models not
// yet listed, then the chosen model when it is in neither.
std::vector<ModelOption> mergedModelOptions(
    ByokKeyEntry const& entry, QString const& chosenModel, std::optional<ModelCatalogEntryState> const& state);

} // namespace tessarin::models
