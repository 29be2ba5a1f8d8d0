#include "app/features/searches/suggestions.h"

#include "app/features/searches/search_client.h"
#include "app/features/searches/typesense_hits.h"
#include "app/platform/errors/errors.h"
#include "app/shared/api/api_client.h"

#include <QLoggingCategory>
#include <QTimer>

namespace tessarin::searches {

Q_LOGGING_CATEGORY(lcSuggestions, "searchRegulationsSuggestions")

namespace {

    QCoro::Task<std::vector<SearchRegulations>> suggestWith(std::shared_ptr<api::ApiClient> client, QString query)
    {
        co_return co_await searchRegulationsSuggestions(*client, std::move(query));
    }

} // namespace

StartTimer qtTimer()
{
    return [](std::chrono::milliseconds delay, std::function<void()> fire) -> std::shared_ptr<void> {
        auto timer = std::make_shared<QTimer>();
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &QTimer::timeout, std::move(fire));
        timer->start(delay);
        return timer;
    };
}

SuggestionQuery::SuggestionQuery(StartTimer startTimer)
    : m_startTimer(std::move(startTimer))
{
}

void SuggestionQuery::setQuery(QString const& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        clear();
        return;
    }
    if (trimmed == m_lastCommitted)
        return;
    m_pending.reset();
    // The timer belongs to this notifier, so it is cancelled when the notifier is disposed.
    m_pending = m_startTimer(suggestionDebounce, [this, trimmed] {
        m_pending.reset();
        commit(trimmed);
    });
}

void SuggestionQuery::clear()
{
    m_pending.reset();
    commit({});
}

void SuggestionQuery::commit(QString const& text)
{
    m_lastCommitted = text;
    setState(text);
}

values::Json suggestionRequestBody(QString const& trimmedQuery)
{
    values::Json body = values::Json::object();
    body["query"] = values::jsonString(trimmedQuery);
    body["limit"] = suggestionLimit;
    body["offset"] = 0;
    body["mode"] = "full_text";
    return body;
}

QCoro::Task<std::vector<SearchRegulations>> searchRegulationsSuggestions(api::ApiClient& client, QString query)
{
    QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        co_return {};
    api::ApiResponse response;
    try {
        response = co_await client.post(searchEndpoint(AppSearchMode::fullText), suggestionRequestBody(trimmed));
    } catch (errors::HttpClientError const& error) {
        qCWarning(lcSuggestions).noquote() << "suggestion error: " + error.displayText();
        throw;
    }
    values::Json answer = decodeSearchAnswer(response.body, maxSuggestionAnswerBytes, maxSearchAnswerDepth);
    auto hits = answer.find("hits");
    if (hits == answer.end() || hits->is_null())
        co_return {};
    if (!hits->is_array())
        throw errors::AppException(QStringLiteral("\"hits\" is not a list"));
    co_return parseTypesenseHits(*hits);
}

const state::NotifierProvider<SuggestionQuery> suggestionQueryProvider(QStringLiteral("suggestionQueryProvider"));

const state::ProviderFamily<QString, state::AsyncProvider<std::vector<SearchRegulations>>>
    searchRegulationsSuggestionsProvider(
        QStringLiteral("searchRegulationsSuggestionsProvider"), state::Lifetime::AutoDispose, [](QString const& query) {
            return [query](state::Ref& ref) { return suggestWith(ref.read(api::apiHttpClientProvider), query); };
        });

} // namespace tessarin::searches
