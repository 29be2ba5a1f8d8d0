#include "app/core/versioning/preview.h"

#include <QRegularExpression>

namespace tessarin::versioning {

std::optional<QString> decodeText(QByteArray const& bytes)
{
    QByteArrayView view(bytes);
    if (view.size() >= 3 && view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return QString::fromUtf8(view);
}

QString stripRtf(QString const& text)
{
    static QRegularExpression const tableEntry(QStringLiteral("\\{[^{}]*;"));
    static QRegularExpression const controlWord(QStringLiteral("\\\\[a-z]+[0-9]*\\s?"));
    static QRegularExpression const brace(QStringLiteral("[{}]"));
    static QRegularExpression const space(QStringLiteral("\\s+"));
    QString out = text;
    out.replace(tableEntry, QStringLiteral(" "));
    out.replace(controlWord, QStringLiteral(" "));
    out.replace(brace, QStringLiteral(" "));
    out.replace(space, QStringLiteral(" "));
    return out;
}

QString unescapeXml(QString const& text)
{
    struct Entity {
        QLatin1StringView name;
        QChar value;
    };
    static Entity const entities[] = {
        { QLatin1StringView("&amp;"), QLatin1Char('&') },
        { QLatin1StringView("&lt;"), QLatin1Char('<') },
        { QLatin1StringView("&gt;"), QLatin1Char('>') },
        { QLatin1StringView("&quot;"), QLatin1Char('"') },
        { QLatin1StringView("&apos;"), QLatin1Char('\'') },
    };
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('&')) {
            bool replaced = false;
            for (auto const& e : entities) {
                if (QStringView(text).sliced(i).startsWith(e.name)) {
                    out += e.value;
                    i += e.name.size();
                    replaced = true;
                    break;
                }
            }
            if (replaced)
                continue;
        }
        out += text.at(i++);
    }
    return out;
}

std::optional<QString> pdfBestEffortText(QByteArray const& bytes)
{
    char const* data = bytes.constData();
    qsizetype const n = bytes.size();
    QStringList lines;
    qsizetype start = 0;
    while (lines.size() < maxPdfStrings) {
        qsizetype open = bytes.indexOf('(', start);
        if (open < 0)
            break;
        // Scan one literal string; a raw "(" inside, or a backslash before a line break or
        // the end, means no string starts here and the search resumes after this "(".
        qsizetype j = open + 1;
        qsizetype close = -1;
        while (j < n) {
            char const c = data[j];
            if (c == '\\') {
                if (j + 1 < n && data[j + 1] != '\r' && data[j + 1] != '\n') {
                    j += 2;
                    continue;
                }
                break;
            }
            if (c == ')') {
                close = j;
                break;
            }
            if (c == '(')
                break;
            ++j;
        }
        if (close < 0) {
            start = open + 1;
            continue;
        }
        QString line;
        line.reserve(close - open);
        for (qsizetype k = open + 1; k < close; ++k) {
            char const c = data[k];
            if (c == '\\' && k + 1 < close) {
                char const e = data[k + 1];
                if (e == 'n' || e == 'r') {
                    line += QLatin1Char('\n');
                    ++k;
                    continue;
                }
                if (e == 't') {
                    line += QLatin1Char(' ');
                    ++k;
                    continue;
                }
                if (e == '(' || e == ')' || e == '\\') {
                    line += QLatin1Char(e);
                    ++k;
                    continue;
                }
            }
            line += QChar(static_cast<uchar>(c));
        }
        line = line.trimmed();
        if (line.size() >= 3)
            lines << line;
        start = close + 1;
    }
    QString joined;
    for (auto const& line : lines)
        joined += line + QLatin1Char('\n');
    joined = joined.trimmed();
    if (joined.isEmpty())
        return std::nullopt;
    return joined;
}

QString normalisePreviewText(QString text)
{
    static QRegularExpression const manyBreaks(QStringLiteral("\n{3,}"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(manyBreaks, QStringLiteral("\n\n"));
    return text.trimmed();
}

} // namespace tessarin::versioning
