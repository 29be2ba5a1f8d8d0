#pragma once

// Database paths in a read call, as in "data.db:table?limit=20": the candidate (database
// path, selector, query) triples of a read path and the selector language with its
// refusals. No database is opened for the read tool; the selector is validated so that
// the model learns precisely what it wrote wrong.

#include <QString>
#include <expected>
#include <variant>
#include <vector>

namespace tessarin::agent_harness {

struct SqlitePathCandidate {
    QString path; // through the extension, as the input wrote it
    QString selector;
    QString query;
    bool operator==(SqlitePathCandidate const&) const = default;
};

struct SqliteListSelector {
    bool operator==(SqliteListSelector const&) const = default;
};
struct SqliteSchemaSelector {
    QString table;
    bool operator==(SqliteSchemaSelector const&) const = default;
};
struct SqliteRowSelector {
    QString table;
    QString rowKey;
    bool operator==(SqliteRowSelector const&) const = default;
};
struct SqliteQuerySelector {
    QString table;
    std::optional<QString> where;
    std::optional<QString> order;
    qint64 limit = 20;
    qint64 offset = 0;
    bool operator==(SqliteQuerySelector const&) const = default;
};
struct SqliteRawSelector {
    QString sql;
    bool operator==(SqliteRawSelector const&) const = default;
};
using SqliteSelector
    = std::variant<SqliteListSelector, SqliteSchemaSelector, SqliteRowSelector, SqliteQuerySelector, SqliteRawSelector>;

inline constexpr qint64 defaultSqliteLimit = 20;
inline constexpr qint64 maxSqliteLimit = 500;

// Longest path first; empty when no database extension is followed by ":", "?" or the end.
std::vector<SqlitePathCandidate> parseSqlitePathCandidates(QString const& input);
std::expected<SqliteSelector, QString> parseSqliteSelector(QString const& selector, QString const& query);
// A one-line description of a parsed selector, for developer tools.
QString describeSqliteSelector(SqliteSelector const& selector);

} // namespace tessarin::agent_harness
