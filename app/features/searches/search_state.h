#pragma once

// The state of the regulation results page: filters, sort, mode and page offset. Each
// notifier goes back to its initial value once nothing watches it.

#include "app/features/searches/search_filters.h"
#include "app/platform/state/state.h"

#include <functional>

namespace tessarin::searches {

class SearchFiltersNotifier : public state::Notifier<SearchFilters> {
public:
    SearchFilters build() override { return {}; }
    void update(std::function<SearchFilters(SearchFilters const&)> const& edit) { setState(edit(state())); }
    void reset() { setState({}); }
};

class SearchSortNotifier : public state::Notifier<RegulationSort> {
public:
    RegulationSort build() override { return RegulationSort::relevance; }
    void set(RegulationSort sort) { setState(sort); }
    void reset() { setState(RegulationSort::relevance); }
};

class SearchModeNotifier : public state::Notifier<AppSearchMode> {
public:
    AppSearchMode build() override { return AppSearchMode::fullText; }
    void set(AppSearchMode mode) { setState(mode); }
};

class SearchPaginationOffset : public state::Notifier<int> {
public:
    int build() override { return 0; }
    void set(int offset) { setState(offset); }
    int reset()
    {
        setState(0);
        return 0;
    }
};

extern const state::NotifierProvider<SearchFiltersNotifier> searchFiltersProvider;
extern const state::NotifierProvider<SearchSortNotifier> searchSortProvider;
extern const state::NotifierProvider<SearchModeNotifier> searchModeProvider;
extern const state::NotifierProvider<SearchPaginationOffset> searchPaginationOffsetProvider;

} // namespace tessarin::searches
