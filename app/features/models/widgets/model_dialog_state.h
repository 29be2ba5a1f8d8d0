#pragma once

// What the unified model dialog shows and does, without a window: its inputs, the models of
// every key, the scope, search and filter, the keyboard highlight, the texts of its header,
// rail, status words and empty state, and the selection flow. The dialog's widgets read it
// and forward user actions to it; tests drive it directly.

#include "app/features/models/byok_entry.h"
#include "app/features/models/catalog_cache.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>
#include <vector>

namespace tessarin::models {

struct ModelDialogInputs {
    std::vector<ByokKeyEntry> entries;
    std::optional<QString> currentEntryId;
    QMap<QString, QString> selectedModelByEntry;
    ModelCatalogStates catalogStates;
    // Asks the catalog cache to refresh; never awaited: new catalogs arrive as new inputs.
    std::function<void(std::vector<ByokKeyEntry>, RefreshMode)> onRefresh;
    // Applies the choice; a failure stays in the dialog as its error line.
    std::function<QCoro::Task<>(ByokKeyEntry, QString)> onSelect;
    std::function<void()> onManageKeys; // may be empty
    QString title;
    QSet<QString> recommendedModelIds;
    bool showRecommendedFilter = false;
    bool warnMandatoryReasoning = false;
};

// One model as offered under one key.
struct EntryModel {
    ByokKeyEntry entry;
    ModelOption model;

    // The entry id, "|", the model id: names one row of the list.
    QString rowKey() const { return entry.id + QLatin1Char('|') + model.id; }
};

enum class ModelFilter { all, free, paid, recommended };

enum class EmptyStateCase { noKeys, loading, noModels, noMatch };

struct EmptyStateTexts {
    QString title;
    QString message;
};

// One line of the list without a window: a key's section header or one model.
struct ModelListRow {
    std::optional<ByokKeyEntry> section; // a section header with `count` models under it
    int count = 0;
    std::optional<EntryModel> item;
};

class ModelDialogState : public QObject {
    Q_OBJECT
public:
    explicit ModelDialogState(ModelDialogInputs inputs, QObject* parent = nullptr);

    ModelDialogInputs const& inputs() const { return m_inputs; }
    // New inputs from the caller (the catalog cache changed): a scope or custom key that is no
    // longer offered falls back; query, filter, highlight, form and pending marker stay.
    void setInputs(ModelDialogInputs inputs);
    // Counts the inputs given so far, so that views know when to take the models again.
    int inputsVersion() const { return m_inputsVersion; }

    // Derived lists.
    std::vector<EntryModel> const& allEntryModels() const { return m_all; }
    std::vector<EntryModel> modelsInScope() const;
    std::vector<EntryModel> visibleModels() const;
    std::vector<ModelListRow> rows() const;
    bool matches(EntryModel const& item) const; // scope, query and filter together
    int modelCountOf(QString const& entryId) const;
    int scopeModelCount() const;

    ByokKeyEntry const* entryFor(std::optional<QString> const& id) const;
    std::vector<ByokKeyEntry> scopeEntries() const;
    ByokKeyEntry const* scopeEntry() const { return entryFor(m_scopeEntryId); }
    ByokKeyEntry const* headerEntry() const;
    std::optional<ModelCatalogEntryState> catalogStateOf(QString const& entryId) const;

    // What the widgets show.
    QString headerSubtitle() const;
    bool isRefreshing() const;
    QString scopeStatusWord() const;
    QString allProvidersSubtitle() const;
    QString railSubtitle(ByokKeyEntry const& entry) const;
    QString entryTitle(ByokKeyEntry const& entry) const; // brand name, " · ", label
    bool showPaidChip() const;
    bool showRecommendedChip() const;
    std::vector<std::pair<ByokKeyEntry, QString>> errorPairs() const;
    QString errorLine(ByokKeyEntry const& entry, QString const& error) const;
    std::optional<EmptyStateCase> emptyState() const;
    static EmptyStateTexts emptyStateTexts(EmptyStateCase which);
    QString footerTitle() const;
    QString footerSubtitle() const;
    bool isSelected(EntryModel const& item) const;
    bool isLive(QString const& entryId) const;
    std::optional<qint64> contextWindowFor(EntryModel const& item) const;
    static bool isPaid(ModelOption const& option);

    // State.
    QString const& query() const { return m_query; }
    ModelFilter filter() const { return m_filter; }
    std::optional<QString> const& scopeEntryId() const { return m_scopeEntryId; }
    std::optional<QString> const& highlightedKey() const { return m_highlightedKey; }
    std::optional<QString> const& pendingKey() const { return m_pendingKey; }
    std::optional<QString> const& error() const { return m_error; }
    bool customOpen() const { return m_customOpen; }
    std::optional<QString> const& customEntryId() const { return m_customEntryId; }

    // Actions.
    void selectProvider(std::optional<QString> entryId);
    void setFilter(ModelFilter filter);
    void setQuery(QString query);
    void clearSearch();
    void clearSearchAndFilters();
    void toggleCustom();
    void closeCustom();
    void setCustomEntryId(QString entryId);
    void refreshCurrent();
    void retry(ByokKeyEntry const& entry);
    void retryAll();
    QCoro::Task<> select(EntryModel item);
    QCoro::Task<> selectFirstVisible();
    QCoro::Task<> useCustom(QString modelId);
    // Keyboard: Down from the search field highlights the first visible model.
    bool focusList();
    void moveHighlight(int step);
    QCoro::Task<> selectHighlighted();

Q_SIGNALS:
    void changed();
    // The list goes back to its top (search, filter or scope changed).
    void scrolledToTop();
    // The highlighted row should be brought into view.
    void highlightMoved();
    // The selection succeeded: the dialog closes.
    void finished();

private:
    void rebuildModels();
    std::optional<QString> defaultCustomEntryId() const;
    bool matchesQuery(EntryModel const& item, QString const& query) const;
    bool matchesFilter(EntryModel const& item) const;
    QCoro::Task<> runSelection(ByokKeyEntry entry, QString modelId, QString pendingKey, QString failurePrefix);

    ModelDialogInputs m_inputs;
    int m_inputsVersion = 0;
    std::vector<EntryModel> m_all;
    QString m_query;
    ModelFilter m_filter = ModelFilter::all;
    bool m_customOpen = false;
    std::optional<QString> m_scopeEntryId;
    std::optional<QString> m_customEntryId;
    std::optional<QString> m_highlightedKey;
    std::optional<QString> m_pendingKey;
    std::optional<QString> m_error;
};

} // namespace tessarin::models
