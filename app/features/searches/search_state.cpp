#include "app/features/searches/search_state.h"

namespace tessarin::searches {

const state::NotifierProvider<SearchFiltersNotifier> searchFiltersProvider(QStringLiteral("searchFiltersProvider"));
const state::NotifierProvider<SearchSortNotifier> searchSortProvider(QStringLiteral("searchSortProvider"));
const state::NotifierProvider<SearchModeNotifier> searchModeProvider(QStringLiteral("searchModeProvider"));
const state::NotifierProvider<SearchPaginationOffset> searchPaginationOffsetProvider(
    QStringLiteral("searchPaginationOffsetProvider"));

} // namespace tessarin::searches
