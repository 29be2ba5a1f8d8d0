#pragma once

// The regulation search client: one POST per search to the keyword, hybrid or semantic
// endpoint, with filters, sort, paging and facets, answered from the post cache for 120
// seconds. HTTP failures are logged and rethrown unchanged so a page can read their status.

#include "app/features/searches/post_cache.h"
#include "app/features/searches/search_filters.h"
#include "app/features/searches/search_result.h"
#include "app/platform/state/state.h"
#include "app/platform/values/json.h"

#include <QCoro/QCoroTask>

namespace tessarin::api {
class ApiClient;
struct ApiResponse;
}

namespace tessarin::searches {

// Answers are bounded before they are decoded; beyond these a search fails to decode.
inline constexpr qsizetype maxSearchAnswerBytes = 8 * 1024 * 1024;
inline constexpr int maxSearchAnswerDepth = 64;

QString searchEndpoint(AppSearchMode mode);
// The page size sent and assumed for a mode: 25 for keyword search, 50 otherwise.
int searchPageSize(AppSearchMode mode);
// The "sort_by" clause; none for relevance, and never in semantic mode.
std::optional<QString> sortClause(RegulationSort sort, AppSearchMode mode);

struct SearchRegulationsKey {
    QString query;
    SearchFilters filters;
    RegulationSort sort = RegulationSort::relevance;
    int offset = 0;
    AppSearchMode mode = AppSearchMode::fullText;
    friend bool operator==(SearchRegulationsKey const&, SearchRegulationsKey const&) = default;
};
QString describeFamilyKey(SearchRegulationsKey const& key);
std::size_t qHashValue(SearchRegulationsKey const& key);

} // namespace tessarin::searches

template <> struct std::hash<tessarin::searches::SearchRegulationsKey> {
    std::size_t operator()(tessarin::searches::SearchRegulationsKey const& key) const
    {
        return tessarin::searches::qHashValue(key);
    }
};

namespace tessarin::searches {

PostCacheKey postCacheKey(SearchRegulationsKey const& key);
values::Json searchRequestBody(SearchRegulationsKey const& key);
// The answer's JSON, bounded in size and depth; an empty body is an empty object. Throws
// errors::AppException when the body is too large or not JSON.
values::Json decodeSearchAnswer(QByteArray const& body, qsizetype maxBytes, int maxDepth);
// Throws errors::AppException when a part of the answer has the wrong type.
SearchResult readSearchAnswer(values::Json const& answer, AppSearchMode mode, int offset);

QCoro::Task<SearchResult> searchRegulations(api::ApiClient& client, PostCache& cache, SearchRegulationsKey key);

extern const state::ProviderFamily<SearchRegulationsKey, state::AsyncProvider<SearchResult>> searchRegulationsProvider;

} // namespace tessarin::searches
