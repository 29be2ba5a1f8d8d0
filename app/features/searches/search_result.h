#pragma once

// The answer to one regulation search.

#include "app/features/searches/search_regulations.h"
#include "app/features/searches/typesense_hits.h"

#include <vector>

namespace tessarin::searches {

struct SearchResult {
    std::vector<SearchRegulations> hits;
    int found = 0;
    RegulationFacets facetCounts;
    int limit = 25;
    int offset = 0;

    friend bool operator==(SearchResult const&, SearchResult const&) = default;
};

} // namespace tessarin::searches
