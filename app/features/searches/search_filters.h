#pragma once

// The vocabulary of a regulation search: flag filters, search modes, sort orders and the
// filter selection with its expression in the search service's filter syntax.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

namespace tessarin::searches {

// `any` means the flag is not filtered on.
enum class TriStateBool { any, yes, no };

enum class AppSearchMode { fullText, hybrid, semantic };

enum class RegulationSort { relevance, newest, oldest, mostViewed };

// The texts of each mode: the name sent to the service, and the selector's label and helper.
QString wireName(AppSearchMode mode);
QString label(AppSearchMode mode);
QString helper(AppSearchMode mode);

// The arguments of SearchFilters::copyWith; an absent value keeps the current one.
struct SearchFiltersEdit {
    std::optional<TriStateBool> validity;
    std::optional<TriStateBool> changed;
    std::optional<TriStateBool> national;
    std::optional<TriStateBool> featured;
    std::optional<QStringList> regTypes;
    std::optional<QStringList> entities;
    std::optional<QStringList> themes;
    std::optional<int> yearFrom;
    std::optional<int> yearTo;
    bool resetYearFrom = false;
    bool resetYearTo = false;
};

struct SearchFilters {
    TriStateBool validity = TriStateBool::any;
    TriStateBool changed = TriStateBool::any;
    TriStateBool national = TriStateBool::any;
    TriStateBool featured = TriStateBool::any;
    QStringList regTypes;
    QStringList entities;
    QStringList themes;
    std::optional<int> yearFrom;
    std::optional<int> yearTo;

    SearchFilters copyWith(SearchFiltersEdit const& edit) const;
    bool hasAny() const;
    // The filter expression, or "" when nothing is selected.
    QString toFilterBy() const;

    friend bool operator==(SearchFilters const&, SearchFilters const&) = default;
};

std::size_t qHashValue(SearchFilters const& filters);

} // namespace tessarin::searches

template <> struct std::hash<tessarin::searches::SearchFilters> {
    std::size_t operator()(tessarin::searches::SearchFilters const& f) const
    {
        return tessarin::searches::qHashValue(f);
    }
};
