#include "app/features/models/widgets/model_dialog_state.h"

#include "app/features/models/widgets/model_texts.h"
#include "app/platform/errors/errors.h"

#include <QPointer>

namespace tessarin::models {

namespace {

    QString brandName(ByokKeyEntry const& entry) { return ProviderBrand::brandForKey(entry.providerKey()).name; }

    QString plural(int n, char const* word)
    {
        return QString::number(n) + QLatin1Char(' ') + QLatin1String(word) + (n == 1 ? QString() : QStringLiteral("s"));
    }

} // namespace

ModelDialogState::ModelDialogState(ModelDialogInputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
    rebuildModels();
    m_customEntryId = defaultCustomEntryId();
}

void ModelDialogState::setInputs(ModelDialogInputs inputs)
{
    m_inputs = std::move(inputs);
    ++m_inputsVersion;
    rebuildModels();
    if (m_scopeEntryId && !entryFor(m_scopeEntryId))
        m_scopeEntryId.reset();
    if (!m_customEntryId || !entryFor(m_customEntryId))
        m_customEntryId = defaultCustomEntryId();
    Q_EMIT changed();
}

void ModelDialogState::rebuildModels()
{
    m_all.clear();
    QSet<QString> seen;
    for (auto const& entry : m_inputs.entries) {
        auto const chosen = m_inputs.selectedModelByEntry.value(entry.id);
        for (auto const& option : mergedModelOptions(entry, chosen, catalogStateOf(entry.id))) {
            EntryModel item { entry, option };
            auto const key = item.rowKey();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            m_all.push_back(std::move(item));
        }
    }
}

std::optional<ModelCatalogEntryState> ModelDialogState::catalogStateOf(QString const& entryId) const
{
    auto it = m_inputs.catalogStates.constFind(entryId);
    return it == m_inputs.catalogStates.cend() ? std::nullopt : std::optional(*it);
}

ByokKeyEntry const* ModelDialogState::entryFor(std::optional<QString> const& id) const
{
    if (!id)
        return nullptr;
    for (auto const& entry : m_inputs.entries)
        if (entry.id == *id)
            return &entry;
    return nullptr;
}

std::vector<ByokKeyEntry> ModelDialogState::scopeEntries() const
{
    if (auto const* scoped = scopeEntry())
        return { *scoped };
    return m_inputs.entries;
}

ByokKeyEntry const* ModelDialogState::headerEntry() const
{
    if (auto const* scoped = scopeEntry())
        return scoped;
    if (auto const* current = entryFor(m_inputs.currentEntryId))
        return current;
    return m_inputs.entries.empty() ? nullptr : &m_inputs.entries.front();
}

bool ModelDialogState::isPaid(ModelOption const& option)
{
    return !option.isFree && (option.promptPrice || option.completionPrice);
}

bool ModelDialogState::matchesQuery(EntryModel const& item, QString const& q) const
{
    if (q.isEmpty())
        return true;
    return item.model.id.toLower().contains(q) || shortModelName(item.model.id).toLower().contains(q)
        || item.entry.label.toLower().contains(q) || brandName(item.entry).toLower().contains(q);
}

bool ModelDialogState::matchesFilter(EntryModel const& item) const
{
    switch (m_filter) {
    case ModelFilter::all:
        return true;
    case ModelFilter::free:
        return item.model.isFree;
    case ModelFilter::paid:
        return isPaid(item.model);
    case ModelFilter::recommended:
        return m_inputs.recommendedModelIds.contains(item.model.id);
    }
    return true;
}

bool ModelDialogState::matches(EntryModel const& item) const
{
    if (m_scopeEntryId && item.entry.id != *m_scopeEntryId)
        return false;
    return matchesQuery(item, m_query.trimmed().toLower()) && matchesFilter(item);
}

std::vector<EntryModel> ModelDialogState::modelsInScope() const
{
    if (!m_scopeEntryId)
        return m_all;
    std::vector<EntryModel> out;
    for (auto const& item : m_all)
        if (item.entry.id == *m_scopeEntryId)
            out.push_back(item);
    return out;
}

std::vector<EntryModel> ModelDialogState::visibleModels() const
{
    std::vector<EntryModel> out;
    for (auto const& item : m_all)
        if (matches(item))
            out.push_back(item);
    return out;
}

std::vector<ModelListRow> ModelDialogState::rows() const
{
    auto const visible = visibleModels();
    std::vector<ModelListRow> out;
    if (m_scopeEntryId) {
        for (auto const& item : visible)
            out.push_back(ModelListRow { std::nullopt, 0, item });
        return out;
    }
    for (auto const& entry : m_inputs.entries) {
        std::vector<EntryModel> group;
        for (auto const& item : visible)
            if (item.entry.id == entry.id)
                group.push_back(item);
        if (group.empty())
            continue;
        out.push_back(ModelListRow { entry, int(group.size()), std::nullopt });
        for (auto& item : group)
            out.push_back(ModelListRow { std::nullopt, 0, std::move(item) });
    }
    return out;
}

int ModelDialogState::modelCountOf(QString const& entryId) const
{
    return int(std::count_if(m_all.begin(), m_all.end(), [&](EntryModel const& m) { return m.entry.id == entryId; }));
}

int ModelDialogState::scopeModelCount() const { return int(modelsInScope().size()); }

bool ModelDialogState::isLive(QString const& entryId) const
{
    auto const state = catalogStateOf(entryId);
    return state && state->live;
}

QString ModelDialogState::entryTitle(ByokKeyEntry const& entry) const
{
    return brandName(entry) + QStringLiteral(" · ") + entry.label;
}

QString ModelDialogState::headerSubtitle() const
{
    QStringList parts;
    bool live = false;
    if (auto const* scoped = scopeEntry()) {
        parts << entryTitle(*scoped);
        live = isLive(scoped->id);
    } else {
        live = !m_inputs.entries.empty();
        for (auto const& entry : m_inputs.entries)
            live = live && isLive(entry.id);
    }
    parts << plural(scopeModelCount(), "model");
    if (!scopeEntry() && m_inputs.entries.size() > 1)
        parts << QStringLiteral("%1 keys").arg(m_inputs.entries.size());
    parts << (live ? QStringLiteral("live catalog") : QStringLiteral("preset list"));
    return parts.join(QStringLiteral(" · "));
}

bool ModelDialogState::isRefreshing() const
{
    for (auto const& entry : scopeEntries()) {
        auto const state = catalogStateOf(entry.id);
        if (state && state->loading)
            return true;
    }
    return false;
}

QString ModelDialogState::scopeStatusWord() const
{
    auto const* scoped = scopeEntry();
    auto const state = scoped ? catalogStateOf(scoped->id) : std::nullopt;
    if (state && state->loading)
        return QStringLiteral("Refreshing…");
    if (state && state->error)
        return QStringLiteral("Needs attention");
    if (state && state->live)
        return QStringLiteral("Live catalog");
    return QStringLiteral("Preset list");
}

QString ModelDialogState::allProvidersSubtitle() const { return plural(int(m_inputs.entries.size()), "key"); }

QString ModelDialogState::railSubtitle(ByokKeyEntry const& entry) const
{
    if (entry.authMethod == ByokAuthMethod::apiKey)
        return entry.label;
    return entry.label + QStringLiteral(" · ") + ByokAuthMethods::shortLabel(entry.authMethod);
}

bool ModelDialogState::showPaidChip() const
{
    auto const scoped = modelsInScope();
    return std::any_of(scoped.begin(), scoped.end(), [](EntryModel const& m) { return isPaid(m.model); });
}

bool ModelDialogState::showRecommendedChip() const
{
    return m_inputs.showRecommendedFilter && !m_inputs.recommendedModelIds.isEmpty();
}

std::vector<std::pair<ByokKeyEntry, QString>> ModelDialogState::errorPairs() const
{
    std::vector<std::pair<ByokKeyEntry, QString>> out;
    for (auto const& entry : scopeEntries()) {
        auto const state = catalogStateOf(entry.id);
        if (state && state->error)
            out.emplace_back(entry, *state->error);
    }
    return out;
}

QString ModelDialogState::errorLine(ByokKeyEntry const& entry, QString const& error) const
{
    QStringList parts { brandName(entry) };
    if (isLive(entry.id))
        parts << QStringLiteral("Showing cached list.");
    parts << error;
    return parts.join(QStringLiteral(" · "));
}

std::optional<EmptyStateCase> ModelDialogState::emptyState() const
{
    if (!visibleModels().empty())
        return std::nullopt;
    if (m_inputs.entries.empty())
        return EmptyStateCase::noKeys;
    if (scopeModelCount() > 0)
        return EmptyStateCase::noMatch;
    if (errorPairs().empty() && isRefreshing())
        return EmptyStateCase::loading;
    return EmptyStateCase::noModels;
}

EmptyStateTexts ModelDialogState::emptyStateTexts(EmptyStateCase which)
{
    switch (which) {
    case EmptyStateCase::noKeys:
        return { QStringLiteral("No provider keys"),
            QStringLiteral("Add a provider key in Settings to choose a model for this agent.") };
    case EmptyStateCase::loading:
        return { QStringLiteral("Loading models…"), QStringLiteral("Fetching the live list for this provider.") };
    case EmptyStateCase::noModels:
        return { QStringLiteral("No models available"),
            QStringLiteral("Refresh the live catalog, or enter a custom model id.") };
    case EmptyStateCase::noMatch:
        break;
    }
    return { QStringLiteral("No models match"), QStringLiteral("Try a different search or clear the filters.") };
}

QString ModelDialogState::footerTitle() const
{
    auto const* current = entryFor(m_inputs.currentEntryId);
    auto const model = current ? m_inputs.selectedModelByEntry.value(current->id) : QString();
    return model.isEmpty() ? QStringLiteral("No model selected") : shortModelName(model);
}

QString ModelDialogState::footerSubtitle() const
{
    auto const* current = entryFor(m_inputs.currentEntryId);
    return current ? entryTitle(*current) : QStringLiteral("Pick a provider key to choose a model");
}

bool ModelDialogState::isSelected(EntryModel const& item) const
{
    return m_inputs.currentEntryId == item.entry.id
        && m_inputs.selectedModelByEntry.value(item.entry.id) == item.model.id;
}

std::optional<qint64> ModelDialogState::contextWindowFor(EntryModel const& item) const
{
    if (item.model.contextWindow)
        return item.model.contextWindow;
    auto const state = catalogStateOf(item.entry.id);
    if (state && state->contextWindows.contains(item.model.id))
        return state->contextWindows.value(item.model.id);
    return std::nullopt;
}

std::optional<QString> ModelDialogState::defaultCustomEntryId() const
{
    if (m_inputs.entries.empty())
        return std::nullopt;
    if (entryFor(m_inputs.currentEntryId))
        return m_inputs.currentEntryId;
    return m_inputs.entries.front().id;
}

void ModelDialogState::selectProvider(std::optional<QString> entryId)
{
    if (entryId == m_scopeEntryId)
        return;
    m_scopeEntryId = entryId;
    m_highlightedKey.reset();
    m_error.reset();
    Q_EMIT scrolledToTop();
    if (auto const* entry = entryFor(entryId); entry && m_inputs.onRefresh)
        m_inputs.onRefresh({ *entry }, RefreshMode::IfStale);
    Q_EMIT changed();
}

void ModelDialogState::setFilter(ModelFilter filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    m_highlightedKey.reset();
    Q_EMIT scrolledToTop();
    Q_EMIT changed();
}

void ModelDialogState::setQuery(QString query)
{
    m_query = std::move(query);
    m_highlightedKey.reset();
    Q_EMIT scrolledToTop();
    Q_EMIT changed();
}

void ModelDialogState::clearSearch() { setQuery(QString()); }

void ModelDialogState::clearSearchAndFilters()
{
    m_query.clear();
    m_filter = ModelFilter::all;
    m_highlightedKey.reset();
    Q_EMIT scrolledToTop();
    Q_EMIT changed();
}

void ModelDialogState::toggleCustom()
{
    m_customOpen = !m_customOpen;
    m_error.reset();
    if (m_customOpen && !m_customEntryId)
        m_customEntryId = defaultCustomEntryId();
    Q_EMIT changed();
}

void ModelDialogState::closeCustom()
{
    m_customOpen = false;
    m_error.reset();
    Q_EMIT changed();
}

void ModelDialogState::setCustomEntryId(QString entryId)
{
    m_customEntryId = std::move(entryId);
    Q_EMIT changed();
}

void ModelDialogState::refreshCurrent()
{
    auto const entries = scopeEntries();
    if (!entries.empty() && m_inputs.onRefresh)
        m_inputs.onRefresh(entries, RefreshMode::Force);
}

void ModelDialogState::retry(ByokKeyEntry const& entry)
{
    if (m_inputs.onRefresh)
        m_inputs.onRefresh({ entry }, RefreshMode::Force);
}

void ModelDialogState::retryAll()
{
    std::vector<ByokKeyEntry> entries;
    for (auto const& [entry, error] : errorPairs())
        entries.push_back(entry);
    if (!entries.empty() && m_inputs.onRefresh)
        m_inputs.onRefresh(entries, RefreshMode::Force);
}

QCoro::Task<> ModelDialogState::runSelection(
    ByokKeyEntry entry, QString modelId, QString pendingKey, QString failurePrefix)
{
    m_pendingKey = pendingKey;
    m_error.reset();
    Q_EMIT changed();
    QPointer<ModelDialogState> self(this);
    auto const onSelect = m_inputs.onSelect;
    std::optional<QString> failure;
    try {
        if (onSelect)
            co_await onSelect(entry, modelId);
    } catch (...) {
        failure = errors::errorText(std::current_exception());
    }
    // The dialog may have closed while the choice was applied.
    if (!self)
        co_return;
    self->m_pendingKey.reset();
    if (failure) {
        self->m_error = failurePrefix + *failure;
        Q_EMIT self->changed();
        co_return;
    }
    Q_EMIT self->changed();
    Q_EMIT self->finished();
}

QCoro::Task<> ModelDialogState::select(EntryModel item)
{
    if (m_pendingKey)
        return []() -> QCoro::Task<> { co_return; }();
    return runSelection(item.entry, item.model.id, item.rowKey(), QStringLiteral("Could not switch model: "));
}

QCoro::Task<> ModelDialogState::selectFirstVisible()
{
    auto const visible = visibleModels();
    if (m_query.trimmed().isEmpty() || visible.empty())
        return []() -> QCoro::Task<> { co_return; }();
    return select(visible.front());
}

QCoro::Task<> ModelDialogState::useCustom(QString modelId)
{
    auto const id = modelId.trimmed();
    auto const* entry = entryFor(m_customEntryId);
    if (id.isEmpty() || !entry || m_pendingKey)
        return []() -> QCoro::Task<> { co_return; }();
    return runSelection(*entry, id, QStringLiteral("custom"), QStringLiteral("Could not use that model: "));
}

bool ModelDialogState::focusList()
{
    auto const visible = visibleModels();
    if (visible.empty())
        return false;
    m_highlightedKey = visible.front().rowKey();
    Q_EMIT changed();
    Q_EMIT highlightMoved();
    return true;
}

void ModelDialogState::moveHighlight(int step)
{
    auto const visible = visibleModels();
    if (visible.empty())
        return;
    std::optional<int> position;
    for (int i = 0; i < int(visible.size()); ++i) {
        if (m_highlightedKey == visible[std::size_t(i)].rowKey()) {
            position = i;
            break;
        }
    }
    int const last = int(visible.size()) - 1;
    int const next = position ? std::clamp(*position + step, 0, last) : (step > 0 ? 0 : last);
    m_highlightedKey = visible[std::size_t(next)].rowKey();
    Q_EMIT changed();
    Q_EMIT highlightMoved();
}

QCoro::Task<> ModelDialogState::selectHighlighted()
{
    if (m_highlightedKey) {
        for (auto const& item : visibleModels())
            if (item.rowKey() == *m_highlightedKey)
                return select(item);
    }
    return []() -> QCoro::Task<> { co_return; }();
}

} // namespace tessarin::models
