#pragma once

// Reading the search service's answers, which come in the search engine's shapes: raw hits
// with a document, highlights and a snippet, and facet counts per field.

#include "app/features/searches/search_regulations.h"
#include "app/platform/values/json.h"

#include <QString>

#include <expected>
#include <optional>
#include <utility>
#include <vector>

namespace tessarin::searches {

struct FacetEntry {
    QString value;
    int count = 0;

    // Throws std::runtime_error when "count" is not a number.
    static FacetEntry fromJson(values::Json const& json);
    friend bool operator==(FacetEntry const&, FacetEntry const&) = default;
};

// Facet field name to its entries, in the order of the answer.
class RegulationFacets {
public:
    RegulationFacets() = default;
    explicit RegulationFacets(std::vector<std::pair<QString, std::vector<FacetEntry>>> fields);

    // The entries of a field; empty when the field is absent.
    std::vector<FacetEntry> const& operator[](QString const& field) const;
    std::vector<std::pair<QString, std::vector<FacetEntry>>> const& fields() const { return m_fields; }

    // Reads "facet_counts" (null: empty). Throws std::runtime_error when it is not an object
    // or a count is not a number.
    static RegulationFacets fromTypesense(values::Json const& facetCounts);

    friend bool operator==(RegulationFacets const&, RegulationFacets const&) = default;

private:
    std::vector<std::pair<QString, std::vector<FacetEntry>>> m_fields;
};

// The converters of the hit mapping.
QString toStr(values::Json const& value, QString const& fallback = {});
bool toBool(values::Json const& value, bool fallback);
std::optional<int> toYear(values::Json const& value);
QString searchLinkPreview(values::Json const& preview, values::Json const& download);

// One raw hit in the JSON form of SearchRegulations, or why its parts have the wrong types.
std::expected<values::Json, QString> adaptTypesenseHit(values::Json const& hit);

// The records of the answer's hits, in order: non-objects are skipped silently, malformed
// objects with a log line, and repeated non-empty ids are dropped.
std::vector<SearchRegulations> parseTypesenseHits(values::Json const& hits);

} // namespace tessarin::searches
