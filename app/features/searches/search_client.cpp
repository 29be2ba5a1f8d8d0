#include "app/features/searches/search_client.h"

#include "app/platform/errors/errors.h"
#include "app/shared/api/api_client.h"

#include <QHash>
#include <QLoggingCategory>

#include <cmath>

namespace tessarin::searches {

Q_LOGGING_CATEGORY(lcSearch, "searchRegulations")

namespace {

    using values::Json;

    QString sortName(RegulationSort sort)
    {
        switch (sort) {
        case RegulationSort::relevance:
            return QStringLiteral("relevance");
        case RegulationSort::newest:
            return QStringLiteral("newest");
        case RegulationSort::oldest:
            return QStringLiteral("oldest");
        case RegulationSort::mostViewed:
            return QStringLiteral("mostViewed");
        }
        return {};
    }

    int truncatedInt(Json const& value, char const* what)
    {
        if (!value.is_number())
            throw errors::AppException(QStringLiteral("%1 is not a number").arg(QLatin1String(what)));
        double number = value.get<double>();
        if (!std::isfinite(number) || std::abs(number) > 2147483647.0)
            throw errors::AppException(QStringLiteral("%1 is out of range").arg(QLatin1String(what)));
        return int(std::trunc(number));
    }

    // Holds the client for as long as the search runs; the provider's build only starts it.
    QCoro::Task<SearchResult> searchWith(std::shared_ptr<api::ApiClient> client, SearchRegulationsKey key)
    {
        co_return co_await searchRegulations(*client, postCache(), std::move(key));
    }

} // namespace

QString searchEndpoint(AppSearchMode mode)
{
    switch (mode) {
    case AppSearchMode::fullText:
        return QStringLiteral("/v1/regulation/search");
    case AppSearchMode::hybrid:
        return QStringLiteral("/v1/regulation/hybrid");
    case AppSearchMode::semantic:
        return QStringLiteral("/v1/regulation/semantic");
    }
    return {};
}

int searchPageSize(AppSearchMode mode) { return mode == AppSearchMode::fullText ? 25 : 50; }

std::optional<QString> sortClause(RegulationSort sort, AppSearchMode mode)
{
    if (mode == AppSearchMode::semantic)
        return std::nullopt;
    switch (sort) {
    case RegulationSort::relevance:
        return std::nullopt;
    case RegulationSort::newest:
        return QStringLiteral("inserted_at_ts:desc");
    case RegulationSort::oldest:
        return QStringLiteral("inserted_at_ts:asc");
    case RegulationSort::mostViewed:
        return QStringLiteral("total_view:desc");
    }
    return std::nullopt;
}

QString describeFamilyKey(SearchRegulationsKey const& key)
{
    return QStringLiteral("query: %1, filters: %2, sort: %3, offset: %4, mode: %5")
        .arg(key.query, key.filters.toFilterBy(), sortName(key.sort))
        .arg(key.offset)
        .arg(wireName(key.mode));
}

std::size_t qHashValue(SearchRegulationsKey const& key)
{
    return qHashMulti(qHashValue(key.filters), key.query, int(key.sort), key.offset, int(key.mode));
}

PostCacheKey postCacheKey(SearchRegulationsKey const& key)
{
    return { key.query.trimmed(), key.filters.toFilterBy(),
        sortClause(key.sort, key.mode).value_or(QStringLiteral("relevance")), wireName(key.mode), key.offset };
}

Json searchRequestBody(SearchRegulationsKey const& key)
{
    Json body = Json::object();
    body["query"] = values::jsonString(key.query.trimmed());
    body["limit"] = searchPageSize(key.mode);
    body["offset"] = key.offset;
    body["mode"] = values::jsonString(wireName(key.mode));
    body["facets"] = Json::array({ "reg_type", "entity", "year", "is_valid", "is_changed", "is_national_regulation",
        "is_featured", "regulation_base_type" });
    QString filterBy = key.filters.toFilterBy();
    if (!filterBy.isEmpty())
        body["filter"] = values::jsonString(filterBy);
    if (auto sort = sortClause(key.sort, key.mode))
        body["sort_by"] = values::jsonString(*sort);
    return body;
}

Json decodeSearchAnswer(QByteArray const& body, qsizetype maxBytes, int maxDepth)
{
    if (body.isEmpty())
        return Json::object();
    if (body.size() > maxBytes)
        throw errors::AppException(QStringLiteral("The search answer is larger than %1 bytes").arg(maxBytes));
    auto parsed = values::parseJson(body, { .maxBytes = maxBytes, .maxDepth = maxDepth });
    if (!parsed)
        throw errors::AppException(QStringLiteral("The search answer is not JSON: %1").arg(parsed.error()));
    if (parsed->is_null())
        return Json::object();
    if (!parsed->is_object())
        throw errors::AppException(QStringLiteral("The search answer is not a map"));
    return std::move(*parsed);
}

SearchResult readSearchAnswer(Json const& answer, AppSearchMode mode, int offset)
{
    auto field = [&answer](char const* key) -> Json const& {
        static Json const null;
        auto it = answer.find(key);
        return it == answer.end() ? null : *it;
    };
    Json const& hits = field("hits");
    if (!hits.is_null() && !hits.is_array())
        throw errors::AppException(QStringLiteral("\"hits\" is not a list"));
    SearchResult result;
    result.hits = parseTypesenseHits(hits);
    try {
        result.facetCounts = RegulationFacets::fromTypesense(field("facet_counts"));
    } catch (std::runtime_error const& e) {
        throw errors::AppException(QString::fromUtf8(e.what()));
    }
    Json const& found = field("found");
    result.found = found.is_null() ? int(result.hits.size()) : truncatedInt(found, "\"found\"");
    result.limit = searchPageSize(mode);
    Json const& request = field("request");
    if (request.is_object()) {
        auto limit = request.find("limit");
        if (limit != request.end() && !limit->is_null())
            result.limit = truncatedInt(*limit, "\"limit\" of \"request\"");
    }
    result.offset = offset;
    return result;
}

QCoro::Task<SearchResult> searchRegulations(api::ApiClient& client, PostCache& cache, SearchRegulationsKey key)
{
    if (key.query.trimmed().isEmpty())
        co_return SearchResult {};
    PostCacheKey cacheKey = postCacheKey(key);
    if (auto cached = cache.lookup(cacheKey))
        co_return *cached;
    api::ApiResponse response;
    try {
        response = co_await client.post(searchEndpoint(key.mode), searchRequestBody(key));
    } catch (errors::HttpClientError const& error) {
        qCWarning(lcSearch).noquote() << "search error: " + error.displayText();
        throw;
    }
    SearchResult result = readSearchAnswer(
        decodeSearchAnswer(response.body, maxSearchAnswerBytes, maxSearchAnswerDepth), key.mode, key.offset);
    cache.store(cacheKey, result);
    co_return result;
}

const state::ProviderFamily<SearchRegulationsKey, state::AsyncProvider<SearchResult>> searchRegulationsProvider(
    QStringLiteral("searchRegulationsProvider"), state::Lifetime::AutoDispose, [](SearchRegulationsKey const& key) {
        return [key](state::Ref& ref) { return searchWith(ref.read(api::apiHttpClientProvider), key); };
    });

} // namespace tessarin::searches
