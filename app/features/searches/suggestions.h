#pragma once

// Live regulation suggestions of the global search bar: the typed text is committed 220 ms
// after its last change (at once when it becomes empty), and each committed text fetches up
// to seven matching regulations.

#include "app/features/searches/search_regulations.h"
#include "app/platform/state/state.h"
#include "app/platform/values/json.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace tessarin::api {
class ApiClient;
}

namespace tessarin::searches {

inline constexpr std::chrono::milliseconds suggestionDebounce { 220 };
inline constexpr int suggestionLimit = 7;
inline constexpr qsizetype maxSuggestionAnswerBytes = 1024 * 1024;

// Starts a one-shot timer; dropping the handle cancels it.
using StartTimer = std::function<std::shared_ptr<void>(std::chrono::milliseconds, std::function<void()>)>;
StartTimer qtTimer();

class SuggestionQuery : public state::Notifier<QString> {
public:
    explicit SuggestionQuery(StartTimer startTimer = qtTimer());

    QString build() override { return {}; }
    void setQuery(QString const& text);
    void clear();

private:
    void commit(QString const& text);

    StartTimer m_startTimer;
    std::shared_ptr<void> m_pending;
    QString m_lastCommitted;
};

values::Json suggestionRequestBody(QString const& trimmedQuery);
QCoro::Task<std::vector<SearchRegulations>> searchRegulationsSuggestions(api::ApiClient& client, QString query);

extern const state::NotifierProvider<SuggestionQuery> suggestionQueryProvider;
extern const state::ProviderFamily<QString, state::AsyncProvider<std::vector<SearchRegulations>>>
    searchRegulationsSuggestionsProvider;

} // namespace tessarin::searches
