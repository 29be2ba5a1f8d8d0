#pragma once

// The assistant's client of the product's regulation REST API: the detail of one regulation
// by backend id or slug (validity flags and change history) and keyword searches over the
// corpus, both turned into compact plain texts for the model.
//
// Every failed request throws errors::StateError with one of five fixed sentences that tell
// the model whether to retry; login, daily-limit and unreachable failures are permanent. The
// service keeps no mutable state, so calls may overlap freely.

#include "app/platform/values/json.h"
#include "app/shared/api/api_client.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace tessarin::agent_tools {

class RegulationApiService {
public:
    explicit RegulationApiService(std::shared_ptr<api::ApiClient> client);

    // The detail object by id, retried once by slug when the id looks like a slug and its
    // lookup failed for a reason other than a permanent one.
    QCoro::Task<values::Json> fetchDetail(std::optional<QString> id, std::optional<QString> slug);
    QCoro::Task<QString> getRegulation(std::optional<QString> id, std::optional<QString> slug);
    QCoro::Task<QString> searchRegulations(
        QString query, qint64 limit, qint64 offset, std::optional<QString> filter, std::optional<QString> sortBy);
    QString formatDetailPayload(values::Json const& payload) const;
    // The text of a search answer for the trimmed query: at most ten hits and how many more.
    QString formatSearchAnswer(QString const& query, values::Json const& answer) const;

    // The search request body, keys in the order the endpoint documents them.
    static values::Json searchBody(QString const& query, qint64 limit, qint64 offset,
        std::optional<QString> const& filter, std::optional<QString> const& sortBy);
    // The sentence for a failed request; no status means no answer at all.
    static QString httpErrorMessage(std::optional<int> status);
    static bool isPermanentFailure(QString const& message);
    static bool isSlugish(QString const& text);
    // The host name of the API's base address, named in the search tool's description.
    QString endpointHost() const;

    static constexpr int maxSearchHits = 10;
    static constexpr int maxSnippetChars = 500;
    static constexpr int maxAbstractChars = 6000;
    static constexpr int maxHistoryRecords = 20;
    static constexpr int maxHistoryDescriptionChars = 500;

private:
    // The answer's JSON object; every failure becomes a state error with its sentence.
    QCoro::Task<values::Json> answerOf(QCoro::Task<api::ApiResponse> call);
    QCoro::Task<values::Json> get(QString path);
    QCoro::Task<values::Json> post(values::Json body);
    QCoro::Task<values::Json> detailById(QString id);
    QCoro::Task<values::Json> detailBySlug(QString slug);
    QString formatHit(values::Json const& hit, int n) const;
    QString endpointUrl(QString const& path) const;

    std::shared_ptr<api::ApiClient> m_client;
};

} // namespace tessarin::agent_tools
