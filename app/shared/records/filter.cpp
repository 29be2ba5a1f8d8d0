#include "app/shared/records/filter.h"

namespace tessarin::records {

namespace {

    bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

    // The comparison operator written just before a placeholder, such as "=", "!=", "?~".
    QString operatorBefore(QString const& pattern, qsizetype at)
    {
        qsizetype end = at;
        while (end > 0 && pattern[end - 1].isSpace())
            --end;
        qsizetype begin = end;
        static QString const operatorChars = QStringLiteral("=!<>~?");
        while (begin > 0 && operatorChars.contains(pattern[begin - 1]))
            --begin;
        return pattern.mid(begin, end - begin);
    }

    QString textOf(FilterValue const& value)
    {
        if (auto const* text = std::get_if<QString>(&value))
            return *text;
        if (auto const* number = std::get_if<qint64>(&value))
            return QString::number(*number);
        return std::get<bool>(value) ? QStringLiteral("true") : QStringLiteral("false");
    }

    FilterValue const* find(FilterParams const& params, QStringView name)
    {
        for (auto const& [key, value] : params)
            if (key == name)
                return &value;
        return nullptr;
    }

    // Comparison operators of the backend's filter syntax: each one starts an expression.
    int countExpressions(QString const& pattern)
    {
        int count = 0;
        bool inQuote = false;
        QChar quote;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            QChar c = pattern[i];
            if (inQuote) {
                if (c == quote && pattern[i - 1] != u'\\')
                    inQuote = false;
                continue;
            }
            if (c == u'"' || c == u'\'') {
                inQuote = true;
                quote = c;
                continue;
            }
            static QString const operatorChars = QStringLiteral("=!<>~?");
            if (operatorChars.contains(c)) {
                ++count;
                while (i + 1 < pattern.size() && operatorChars.contains(pattern[i + 1]))
                    ++i;
            }
        }
        return count;
    }

} // namespace

QString quoteFilterText(QString const& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += u'"';
    for (QChar c : value) {
        if (c == u'"')
            out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

std::expected<BoundFilter, FilterError> bindFilter(QString const& pattern, FilterParams const& params)
{
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == u'{' && i + 1 < pattern.size() && pattern[i + 1] == u':') {
            qsizetype nameStart = i + 2;
            qsizetype nameEnd = nameStart;
            while (nameEnd < pattern.size() && isNameChar(pattern[nameEnd]))
                ++nameEnd;
            if (nameEnd == nameStart || nameEnd >= pattern.size() || pattern[nameEnd] != u'}')
                return std::unexpected(FilterError { QStringLiteral("Malformed placeholder in filter") });
            QStringView name = QStringView(pattern).mid(nameStart, nameEnd - nameStart);
            FilterValue const* value = find(params, name);
            if (!value)
                return std::unexpected(
                    FilterError { QStringLiteral("No value for filter placeholder \"%1\"").arg(name) });
            QString text = textOf(*value);
            QString op = operatorBefore(pattern, i);
            if (text.endsWith(u'\\')) {
                if (op.contains(u'~')) {
                    while (text.endsWith(u'\\'))
                        text.chop(1);
                } else if (op == u"=" || op == u"?=") {
                    return BoundFilter { std::nullopt };
                } else {
                    // For other comparisons "nothing matches" would be a wrong answer.
                    return std::unexpected(
                        FilterError { QStringLiteral("A filter value cannot end with a backslash") });
                }
            }
            out += quoteFilterText(text);
            i = nameEnd + 1;
            continue;
        }
        out += pattern[i];
        ++i;
    }
    if (out.size() > maxFilterChars)
        return std::unexpected(FilterError { QStringLiteral("The filter is too long") });
    if (countExpressions(pattern) > maxFilterExpressions)
        return std::unexpected(FilterError { QStringLiteral("The filter has too many expressions") });
    return BoundFilter { std::move(out) };
}

std::vector<QStringList> groupIds(QStringList const& ids, qsizetype groupSize)
{
    std::vector<QStringList> groups;
    if (groupSize <= 0)
        groupSize = filterIdGroupSize;
    for (qsizetype i = 0; i < ids.size(); i += groupSize)
        groups.push_back(ids.mid(i, groupSize));
    return groups;
}

} // namespace tessarin::records
