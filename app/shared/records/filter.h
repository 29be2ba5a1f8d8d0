#pragma once

// Filters for the records backend are written as patterns with named placeholders and bound
// to their values here, never assembled by concatenating values:
//
//     bindFilter(u"user = {:id} && title ~ {:q}"_s, { { u"id"_s, userId }, { u"q"_s, query } })
//
// Every value is sent as a quoted text. The backend ends a quoted text at the first `"` that
// is not preceded by `\` and undoes only `\"`, so a `"` in a value is written as `\"` and a
// backslash is left alone (doubling it would change the value). A value that ends in `\`
// would escape its own closing quote: a `~` search loses its trailing backslashes (a
// contains-search for the shorter text finds a superset, never an error), and an equality
// value ending in `\` cannot be expressed at all, so the filter is not sent and the read
// answers as if nothing matched.

#include <QList>
#include <QString>
#include <QStringList>
#include <expected>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tessarin::records {

using FilterValue = std::variant<QString, qint64, bool>;
using FilterParams = std::vector<std::pair<QString, FilterValue>>;

// The backend refuses longer filters and filters with more expressions.
inline constexpr qsizetype maxFilterChars = 3500;
inline constexpr int maxFilterExpressions = 200;
// Callers that filter by many ids send them in groups of this size.
inline constexpr qsizetype filterIdGroupSize = 50;

struct BoundFilter {
    // The filter to send; none when a value cannot be expressed and the filter can only
    // match nothing, so the caller answers an empty result without asking the backend.
    std::optional<QString> text;
    bool matchesNothing() const { return !text.has_value(); }
};

struct FilterError {
    QString message;
};

std::expected<BoundFilter, FilterError> bindFilter(QString const& pattern, FilterParams const& params);

// The value as it is written into a filter, quotes included.
QString quoteFilterText(QString const& value);

// Splits ids into groups of at most `groupSize` for filters that name many of them.
std::vector<QStringList> groupIds(QStringList const& ids, qsizetype groupSize = filterIdGroupSize);

} // namespace tessarin::records
