#include "app/platform/router/location.h"

#include <QUrl>

namespace tessarin::router {

namespace {
    // Query values are decoded as form values: "+" is a space.
    QString decodeQueryPart(QString part)
    {
        part.replace(QLatin1Char('+'), QLatin1Char(' '));
        return Location::decodePercent(part);
    }
} // namespace

Location::Location(QString path, QueryItems query, QString fragment)
    : m_path(path.isEmpty() ? QStringLiteral("/") : std::move(path))
    , m_query(std::move(query))
    , m_fragment(std::move(fragment))
{
}

std::optional<Location> Location::parse(QString const& input)
{
    QString text = input;
    if (text.isEmpty())
        return Location();
    if (!text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1String("//")))
        return std::nullopt;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;

    QString fragment;
    if (auto hash = text.indexOf(QLatin1Char('#')); hash >= 0) {
        fragment = decodePercent(text.mid(hash + 1));
        text.truncate(hash);
    }
    QueryItems query;
    if (auto mark = text.indexOf(QLatin1Char('?')); mark >= 0) {
        auto const rawQuery = text.mid(mark + 1);
        text.truncate(mark);
        for (auto const& item : rawQuery.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            auto eq = item.indexOf(QLatin1Char('='));
            if (eq < 0)
                query.emplace_back(decodeQueryPart(item), QString());
            else
                query.emplace_back(decodeQueryPart(item.left(eq)), decodeQueryPart(item.mid(eq + 1)));
        }
    }
    return Location(text, std::move(query), std::move(fragment));
}

QStringList Location::segments() const
{
    QStringList out;
    for (auto const& raw : m_path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        out.append(decodePercent(raw));
    return out;
}

std::optional<QString> Location::queryValue(QString const& key) const
{
    for (auto const& [k, v] : m_query)
        if (k == key)
            return v;
    return std::nullopt;
}

Location Location::withPath(QString path) const { return Location(std::move(path), m_query, m_fragment); }

Location Location::withQuery(QueryItems query) const { return Location(m_path, std::move(query), m_fragment); }

QString Location::toString() const
{
    QString out = m_path;
    if (!m_query.empty()) {
        out += QLatin1Char('?');
        bool first = true;
        for (auto const& [k, v] : m_query) {
            if (!first)
                out += QLatin1Char('&');
            first = false;
            out += encodeQueryPart(k) + QLatin1Char('=') + encodeQueryPart(v);
        }
    }
    if (!m_fragment.isEmpty())
        out += QLatin1Char('#') + QString::fromLatin1(QUrl::toPercentEncoding(m_fragment));
    return out;
}

QString Location::encodeSegment(QString const& segment)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

QString Location::encodeQueryPart(QString const& part)
{
    // "/" and ":" stay readable in values such as next=/docs/abc.
    return QString::fromLatin1(QUrl::toPercentEncoding(part, "/:@"));
}

QString Location::decodePercent(QString const& text)
{
    if (!text.contains(QLatin1Char('%')))
        return text;
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

} // namespace tessarin::router
