#pragma once

// A location: a path with ordered query values and an optional fragment, like a web
// address without scheme and host. The path keeps its percent-encoded form, so that an
// encoded "/" inside one segment stays inside it; segments are decoded one by one.

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace tessarin::router {

using QueryItems = std::vector<std::pair<QString, QString>>;

class Location {
public:
    Location() = default;
    explicit Location(QString path, QueryItems query = {}, QString fragment = {});

    // Accepts "/path?query#fragment" (an empty text is "/"). Refuses texts with a scheme or
    // a host, and paths that do not begin with "/".
    static std::optional<Location> parse(QString const& text);

    QString const& path() const { return m_path; }
    QueryItems const& query() const { return m_query; }
    QString const& fragment() const { return m_fragment; }

    // The decoded path segments; empty segments (doubled or trailing "/") are skipped.
    QStringList segments() const;
    // The first value of a query key, or none.
    std::optional<QString> queryValue(QString const& key) const;

    Location withPath(QString path) const;
    Location withQuery(QueryItems query) const;

    // The location as text: the path as stored, the query re-encoded in its order.
    QString toString() const;

    friend bool operator==(Location const&, Location const&) = default;

    // Percent-encodes one path segment (everything but unreserved characters).
    static QString encodeSegment(QString const& segment);
    static QString encodeQueryPart(QString const& part);
    static QString decodePercent(QString const& text);

private:
    QString m_path = QStringLiteral("/");
    QueryItems m_query;
    QString m_fragment;
};

} // namespace tessarin::router
