#include "app/packages/agent_harness/read/sqlite_target.h"

#include "app/packages/agent_harness/read/path_candidates.h"
#include "app/platform/errors/try.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace tessarin::agent_harness {

namespace {

    using Parameters = std::vector<std::pair<QString, QString>>;

    QString decodeQueryPart(QString text)
    {
        text.replace(u'+', u' ');
        return QUrl::fromPercentEncoding(text.toUtf8());
    }

    Parameters splitQuery(QString const& query)
    {
        Parameters out;
        if (query.isEmpty())
            return out;
        for (QString const& pair : query.split(u'&')) {
            if (pair.isEmpty())
                continue;
            qsizetype const equals = pair.indexOf(u'=');
            QString const name = equals < 0 ? pair : pair.left(equals);
            QString const value = equals < 0 ? QString() : pair.mid(equals + 1);
            out.emplace_back(decodeQueryPart(name), decodeQueryPart(value));
        }
        return out;
    }

    std::optional<QString> valueOf(Parameters const& parameters, QStringView name)
    {
        for (auto const& [key, value] : parameters)
            if (key == name)
                return value;
        return std::nullopt;
    }

    // Passes over a quoted literal starting at `i` (the opening quote); a doubled quote is
    // one quote character. Gives the index after the literal (the end for an open one).
    qsizetype skipQuotedLiteral(QString const& text, qsizetype i)
    {
        QChar const quote = text[i];
        ++i;
        while (i < text.size()) {
            if (text[i] == quote) {
                if (i + 1 < text.size() && text[i + 1] == quote) {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        return i;
    }

    bool isWordChar(QChar c)
    {
        char16_t const u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
    }

    std::optional<QString> findWhereClauseViolation(QString const& text)
    {
        QStringList words;
        QString word;
        for (qsizetype i = 0; i < text.size();) {
            QChar const c = text[i];
            if (c == u'\'' || c == u'"') {
                if (!word.isEmpty())
                    words << std::exchange(word, QString());
                i = skipQuotedLiteral(text, i);
                continue;
            }
            QChar const next = i + 1 < text.size() ? text[i + 1] : QChar();
            if (c == u';' || (c == u'-' && next == u'-') || (c == u'/' && next == u'*') || (c == u'*' && next == u'/'))
                return QStringLiteral("SQLite 'where' clause must not contain comments or statement terminators; use "
                                      "'?q=SELECT ...' for raw SQL");
            if (isWordChar(c))
                word += c.toLower();
            else if (!word.isEmpty())
                words << std::exchange(word, QString());
            ++i;
        }
        if (!word.isEmpty())
            words << word;
        static QSet<QString> const forbidden { "limit", "offset", "union", "intersect", "except", "attach", "detach",
            "pragma" };
        for (QString const& w : words)
            if (forbidden.contains(w))
                return QStringLiteral("SQLite 'where' clause must not contain "
                                      "LIMIT/OFFSET/UNION/INTERSECT/EXCEPT/ATTACH/DETACH/PRAGMA; use '?q=SELECT ...' "
                                      "for raw SQL");
        return std::nullopt;
    }

    std::expected<std::optional<QString>, QString> validateWhereClause(std::optional<QString> const& value)
    {
        if (!value || value->trimmed().isEmpty())
            return std::optional<QString> {};
        QString const trimmed = value->trimmed();
        if (auto violation = findWhereClauseViolation(trimmed))
            return std::unexpected(*violation);
        return std::optional { trimmed };
    }

    std::expected<qint64, QString> parseLimit(std::optional<QString> const& value)
    {
        if (!value || value->trimmed().isEmpty())
            return defaultSqliteLimit;
        bool ok = false;
        qint64 const n = value->trimmed().toLongLong(&ok);
        if (!ok || n <= 0)
            return std::unexpected(QStringLiteral("SQLite limit must be a positive integer; got '") + *value + u'\'');
        return std::min(n, maxSqliteLimit);
    }

    std::expected<qint64, QString> parseOffset(std::optional<QString> const& value)
    {
        if (!value || value->trimmed().isEmpty())
            return 0;
        bool ok = false;
        qint64 const n = value->trimmed().toLongLong(&ok);
        if (!ok || n < 0)
            return std::unexpected(
                QStringLiteral("SQLite offset must be a non-negative integer; got '") + *value + u'\'');
        return n;
    }

    QString unsupportedParameter(QString const& name)
    {
        return QStringLiteral("Unsupported SQLite query parameter '") + name + u'\'';
    }

    std::expected<SqliteSelector, QString> parseTableQuerySelector(QString const& table, Parameters const& parameters)
    {
        auto const where = TRY(validateWhereClause(valueOf(parameters, u"where")));
        std::optional<QString> order = valueOf(parameters, u"order");
        if (order) {
            order = order->trimmed();
            if (order->isEmpty())
                order.reset();
        }
        bool const paged = valueOf(parameters, u"limit") || valueOf(parameters, u"offset");
        if (!paged && !where && !order) {
            if (parameters.empty())
                return SqliteSchemaSelector { table };
            return std::unexpected(unsupportedParameter(parameters.front().first));
        }
        for (auto const& [name, value] : parameters) {
            if (name != u"limit" && name != u"offset" && name != u"order" && name != u"where")
                return std::unexpected(unsupportedParameter(name));
        }
        qint64 const limit = TRY(parseLimit(valueOf(parameters, u"limit")));
        qint64 const offset = TRY(parseOffset(valueOf(parameters, u"offset")));
        return SqliteQuerySelector { table, where, order, limit, offset };
    }

    std::expected<SqliteSelector, QString> parseTableSelector(QString const& selector, Parameters const& parameters)
    {
        qsizetype const colon = selector.indexOf(u':');
        QString const table = colon < 0 ? selector : selector.left(colon);
        QString const key = colon < 0 ? QString() : selector.mid(colon + 1);
        if (table.isEmpty())
            return std::unexpected(QStringLiteral("SQLite selectors must include a table name"));
        if (key.isEmpty())
            return parseTableQuerySelector(table, parameters);
        if (parameters.empty())
            return SqliteRowSelector { table, key };
        return std::unexpected(QStringLiteral("SQLite row lookups cannot be combined with query parameters"));
    }

} // namespace

std::vector<SqlitePathCandidate> parseSqlitePathCandidates(QString const& input)
{
    static QRegularExpression const pattern(
        QStringLiteral("\\.(?:sqlite3?|db3?)(?=(?::|\\?|$))"), QRegularExpression::CaseInsensitiveOption);
    std::vector<SqlitePathCandidate> candidates;
    for (ExtensionSplit const& split : splitAtExtensions(pattern, input)) {
        qsizetype const question = split.rest.indexOf(u'?');
        candidates.push_back(SqlitePathCandidate { split.path,
            withoutLeadingColons(question < 0 ? split.rest : split.rest.left(question)),
            question < 0 ? QString() : split.rest.mid(question + 1) });
    }
    keepDistinctLongestFirst(candidates, [](SqlitePathCandidate const& c) { return c.path; });
    return candidates;
}

std::expected<SqliteSelector, QString> parseSqliteSelector(QString const& selectorIn, QString const& query)
{
    QString const selector = withoutLeadingColons(selectorIn).trimmed();
    Parameters const parameters = splitQuery(query);
    if (auto const q = valueOf(parameters, u"q")) {
        if (!selector.isEmpty() || parameters.size() > 1)
            return std::unexpected(
                QStringLiteral("SQLite raw queries cannot be combined with table selectors or pagination"));
        if (q->trimmed().isEmpty())
            return std::unexpected(QStringLiteral("SQLite query parameter 'q' cannot be empty"));
        return SqliteRawSelector { *q };
    }
    if (!selector.isEmpty())
        return parseTableSelector(selector, parameters);
    if (parameters.empty())
        return SqliteListSelector {};
    return std::unexpected(QStringLiteral("SQLite query parameters require a table selector or q=SELECT..."));
}

QString describeSqliteSelector(SqliteSelector const& selector)
{
    struct Describe {
        QString operator()(SqliteListSelector const&) const { return QStringLiteral("list"); }
        QString operator()(SqliteSchemaSelector const& s) const { return QStringLiteral("schema ") + s.table; }
        QString operator()(SqliteRowSelector const& s) const
        {
            return QStringLiteral("row ") + s.table + QStringLiteral(" key ") + s.rowKey;
        }
        QString operator()(SqliteQuerySelector const& s) const
        {
            QString out
                = QStringLiteral("query ") + s.table + QStringLiteral(" limit %1 offset %2").arg(s.limit).arg(s.offset);
            if (s.where)
                out += QStringLiteral(" where ") + *s.where;
            if (s.order)
                out += QStringLiteral(" order ") + *s.order;
            return out;
        }
        QString operator()(SqliteRawSelector const& s) const { return QStringLiteral("raw ") + s.sql; }
    };
    return std::visit(Describe {}, selector);
}

} // namespace tessarin::agent_harness
