#include "app/features/models/catalog_cache.h"

#include "app/features/models/byok_store.h"
#include "app/platform/errors/errors.h"
#include "app/platform/values/url_redaction.h"

#include <QSet>

namespace tessarin::models {

Q_LOGGING_CATEGORY(lcCatalog, "agent")

bool ModelCatalogEntryState::isFresh(async::Clock::TimePoint now) const
{
    return live && fetchedAt && !error && now - *fetchedAt < freshFor;
}

ModelCatalogEntryState ModelCatalogEntryState::emptyFor(QString baseUrl)
{
    ModelCatalogEntryState state;
    state.baseUrl = std::move(baseUrl);
    return state;
}

CatalogCache::CatalogCache(std::shared_ptr<ModelCatalogService> service, KeyReader readKey, async::Clock const& clock)
    : m_service(std::move(service))
    , m_readKey(std::move(readKey))
    , m_clock(clock)
{
}

void CatalogCache::dispose()
{
    m_disposed = true;
    m_publish = nullptr;
}

std::optional<ModelCatalogEntryState> CatalogCache::stateOf(QString const& entryId) const
{
    auto it = m_states.constFind(entryId);
    return it == m_states.cend() ? std::nullopt : std::optional(*it);
}

QCoro::Task<> CatalogCache::refresh(std::vector<ByokKeyEntry> entries, RefreshMode mode)
{
    auto self = shared_from_this();
    // A later entry with the same id replaces an earlier one.
    std::vector<ByokKeyEntry> unique;
    for (auto& entry : entries) {
        auto same = std::find_if(unique.begin(), unique.end(), [&](ByokKeyEntry const& e) { return e.id == entry.id; });
        if (same != unique.end())
            *same = std::move(entry);
        else
            unique.push_back(std::move(entry));
    }
    std::vector<async::SharedFuture<void>> pending;
    for (auto const& entry : unique)
        pending.push_back(self->refreshEntry(entry, mode));
    for (auto const& future : pending)
        co_await future;
}

async::SharedFuture<void> CatalogCache::refreshEntry(ByokKeyEntry const& entry, RefreshMode mode)
{
    if (auto it = m_inflight.constFind(entry.id); it != m_inflight.cend() && it->baseUrl == entry.baseUrl)
        return it->done;
    if (mode == RefreshMode::IfStale) {
        auto const current = stateOf(entry.id);
        if (current && current->baseUrl == entry.baseUrl && current->isFresh(m_clock.now())) {
            async::SharedPromise<void> ready;
            ready.setValue();
            return ready.future();
        }
    }
    quint64 const generation = ++m_generations[entry.id];
    async::SharedPromise<void> done;
    // Recorded before the fetch starts: a fetch that completes at once must find its record.
    m_inflight.insert(entry.id, Inflight { entry.baseUrl, done.future(), generation });
    runFetch(shared_from_this(), entry, generation, done);
    return done.future();
}

QCoro::Task<> CatalogCache::runFetch(
    std::shared_ptr<CatalogCache> self, ByokKeyEntry entry, quint64 generation, async::SharedPromise<void> done)
{
    try {
        co_await self->fetch(entry, generation);
    } catch (...) {
        // fetch reports every failure in the entry's state; nothing is left to report here.
    }
    if (auto it = self->m_inflight.find(entry.id); it != self->m_inflight.end() && it->generation == generation)
        self->m_inflight.erase(it);
    done.setValue();
}

bool CatalogCache::overtaken(QString const& entryId, quint64 generation) const
{
    return m_disposed || m_generations.value(entryId) != generation;
}

QCoro::Task<> CatalogCache::fetch(ByokKeyEntry entry, quint64 generation)
{
    auto self = shared_from_this();
    auto current = stateOf(entry.id);
    ModelCatalogEntryState loading
        = current && current->baseUrl == entry.baseUrl ? *current : ModelCatalogEntryState::emptyFor(entry.baseUrl);
    loading.error.reset();
    loading.loading = true;
    set(entry.id, loading);

    QString secret;
    try {
        secret = (co_await self->m_readKey(entry.id)).value_or(QString());
    } catch (...) {
        // Asked without a key: the endpoint's answer decides.
    }

    std::exception_ptr failure;
    try {
        auto const service = self->m_service;
        auto const providerKey = entry.providerKey();
        auto const result = co_await service->fetchModels(secret, entry.baseUrl, providerKey);
        if (self->overtaken(entry.id, generation))
            co_return;
        qCDebug(lcCatalog).noquote() << QStringLiteral("model refresh %1 %2 models=%3 error=%4")
                                            .arg(providerKey, values::redactUrl(QUrl(entry.baseUrl.trimmed())))
                                            .arg(result.models.size())
                                            .arg(result.error.value_or(QStringLiteral("null")));
        if (!result.models.isEmpty()) {
            ModelCatalogEntryState live;
            live.options = result.resolvedOptions();
            live.contextWindows = result.contextWindows;
            live.live = true;
            live.fetchedAt = self->m_clock.now();
            live.baseUrl = entry.baseUrl;
            self->set(entry.id, std::move(live));
        } else {
            self->applyFailure(entry, result.error.value_or(QStringLiteral("No models returned")));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && !self->overtaken(entry.id, generation))
        self->applyFailure(entry, QStringLiteral("Could not load models: ") + errors::errorText(failure));
}

void CatalogCache::applyFailure(ByokKeyEntry const& entry, QString const& message)
{
    auto const current = stateOf(entry.id);
    if (current && current->baseUrl == entry.baseUrl && current->live && !current->options.empty()) {
        auto kept = *current;
        kept.error = message;
        kept.loading = false;
        set(entry.id, std::move(kept));
        return;
    }
    auto failed = ModelCatalogEntryState::emptyFor(entry.baseUrl);
    failed.error = message;
    set(entry.id, std::move(failed));
}

void CatalogCache::set(QString const& entryId, ModelCatalogEntryState state)
{
    if (m_disposed)
        return;
    m_states.insert(entryId, std::move(state));
    if (m_publish)
        m_publish(m_states);
}

ModelCatalogCache::ModelCatalogCache(MakeCache make)
    : m_make(std::move(make))
{
}

ModelCatalogCache::~ModelCatalogCache()
{
    if (m_cache)
        m_cache->dispose();
}

ModelCatalogStates ModelCatalogCache::build()
{
    if (m_cache)
        m_cache->dispose();
    if (m_make) {
        m_cache = m_make(ref());
    } else {
        m_cache = std::make_shared<CatalogCache>(
            ref().read(modelCatalogServiceProvider), ref().read(modelCatalogKeyReaderProvider));
    }
    m_cache->onPublish([this](ModelCatalogStates const& states) {
        if (mounted())
            setState(states);
    });
    return m_cache->states();
}

QCoro::Task<> ModelCatalogCache::refresh(std::vector<ByokKeyEntry> entries, RefreshMode mode)
{
    return m_cache->refresh(std::move(entries), mode);
}

const state::NotifierProvider<ModelCatalogCache> modelCatalogCacheProvider(
    QStringLiteral("modelCatalogCacheProvider"), state::Lifetime::KeepAlive);

std::vector<ModelOption> mergedModelOptions(
    ByokKeyEntry const& entry, QString const& chosenModel, std::optional<ModelCatalogEntryState> const& state)
{
    std::vector<ModelOption> out;
    QSet<QString> seen;
    auto add = [&](ModelOption const& option) {
        if (seen.contains(option.id))
            return;
        seen.insert(option.id);
        out.push_back(option);
    };
    if (state)
        for (auto const& option : state->options)
            add(option);
    for (auto const& option : ModelCatalogService::fallbackOptionsFor(entry.providerKey()))
        add(option);
    if (!chosenModel.isEmpty())
        add(ModelOption::plain(chosenModel));
    return out;
}

} // namespace tessarin::models
