#pragma once

// The stored history of clicked regulations (the 20 most recent, newest first) and the
// search history, both kept in the preferences as lists of compact JSON texts, one item
// each. Nothing in the application writes "search_history"; it is only read.
//
// Stored lists are read element by element: an element that cannot be read is skipped (and
// logged), so one bad element never costs the readable ones, and the next added click
// keeps them.

#include "app/platform/state/state.h"
#include "app/platform/values/date_time.h"
#include "app/platform/values/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <memory>

namespace tessarin::ui_state {

inline constexpr char kClickedRegulationsKey[] = "clicked_regulations";
inline constexpr char kSearchHistoryKey[] = "search_history";
// The click history keeps this many regulations.
inline constexpr int kClickedRegulationsLimit = 20;

struct ClickedRegulationItem {
    QString id;
    QString title;
    QString description; // always empty when written by this application
    QString uri; // the regulation's document link, maybe empty
    values::DateTime timestamp;

    values::Json toJson() const;
    // Every key must be present and text, "timestamp" readable date-time text.
    static std::expected<ClickedRegulationItem, QString> fromJson(values::Json const& value);
    friend bool operator==(ClickedRegulationItem const&, ClickedRegulationItem const&) = default;
};

struct SearchHistoryItem {
    QString query;
    QString searchType;
    values::DateTime timestamp;

    values::Json toJson() const;
    static std::expected<SearchHistoryItem, QString> fromJson(values::Json const& value);
    friend bool operator==(SearchHistoryItem const&, SearchHistoryItem const&) = default;
};

struct LocalStorageData {
    QList<SearchHistoryItem> searchHistory;
    QList<ClickedRegulationItem> clickedRegulations; // newest first, at most 20
    friend bool operator==(LocalStorageData const&, LocalStorageData const&) = default;
};

// Reads the stored lists: each element on its own, skipping (and logging) unreadable ones.
LocalStorageData readLocalStorageData(QStringList const& searchHistory, QStringList const& clickedRegulations);
// The clicked list with a new click at its head: an earlier click of the same id removed,
// the list cut to 20.
QList<ClickedRegulationItem> withClickedRegulation(QList<ClickedRegulationItem> clicked, QString const& id,
    QString const& title, QString const& uri, values::DateTime const& now);

class LocalStorageService : public state::AsyncNotifier<LocalStorageData> {
public:
    LocalStorageService();
    QCoro::Task<LocalStorageData> build() override;

    QCoro::Task<LocalStorageData> loadData();
    // Records a click and stores the list. Never fails its caller: failures are logged.
    QCoro::Task<> addClickedRegulation(QString id, QString title, QString uri);

private:
    // Expires with the service, so work that resumes after a wait can tell it is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
extern const state::AsyncNotifierProvider<LocalStorageService> localStorageServiceProvider;

} // namespace tessarin::ui_state
