#include "app/packages/agent_harness/hashline/format.h"

#include <cstring>

namespace tessarin::agent_harness {

namespace {

    // The constants of XXH32 as its reference publishes them.
    constexpr std::uint32_t prime1 = 2654435761U;
    constexpr std::uint32_t prime2 = 2246822519U;
    constexpr std::uint32_t prime3 = 3266489917U;
    constexpr std::uint32_t prime4 = 668265263U;
    constexpr std::uint32_t prime5 = 374761393U;

    constexpr std::uint32_t rotl(std::uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

    std::uint32_t read32(unsigned char const* p)
    {
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
            | (std::uint32_t(p[3]) << 24);
    }

    std::uint32_t round(std::uint32_t acc, std::uint32_t input)
    {
        acc += input * prime2;
        acc = rotl(acc, 13);
        return acc * prime1;
    }

    bool isLineEndBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; }

} // namespace

std::uint32_t xxHash32(char const* data, std::size_t size)
{
    auto const* p = reinterpret_cast<unsigned char const*>(data);
    auto const* const end = p + size;
    std::uint32_t h;
    if (size >= 16) {
        std::uint32_t v1 = prime1 + prime2;
        std::uint32_t v2 = prime2;
        std::uint32_t v3 = 0;
        std::uint32_t v4 = 0U - prime1;
        auto const* const limit = end - 16;
        do {
            v1 = round(v1, read32(p));
            v2 = round(v2, read32(p + 4));
            v3 = round(v3, read32(p + 8));
            v4 = round(v4, read32(p + 12));
            p += 16;
        } while (p <= limit);
        h = rotl(v1, 1) + rotl(v2, 7) + rotl(v3, 12) + rotl(v4, 18);
    } else {
        h = prime5;
    }
    h += std::uint32_t(size);
    while (p + 4 <= end) {
        h += read32(p) * prime3;
        h = rotl(h, 17) * prime4;
        p += 4;
    }
    while (p < end) {
        h += (*p) * prime5;
        h = rotl(h, 11) * prime1;
        ++p;
    }
    h ^= h >> 15;
    h *= prime2;
    h ^= h >> 13;
    h *= prime3;
    h ^= h >> 16;
    return h;
}

QString computeFileHash(QString const& text)
{
    // One pass instead of a regular expression: large files are hashed on every view.
    QString trimmed;
    trimmed.reserve(text.size());
    qsizetype const n = text.size();
    QChar const* const s = text.constData();
    qsizetype i = 0;
    while (i < n) {
        if (!isLineEndBlank(s[i])) {
            qsizetype j = i + 1;
            while (j < n && !isLineEndBlank(s[j]))
                ++j;
            trimmed.append(s + i, j - i);
            i = j;
            continue;
        }
        qsizetype j = i;
        while (j < n && isLineEndBlank(s[j]))
            ++j;
        if (j < n && s[j] != u'\n')
            trimmed.append(s + i, j - i);
        i = j;
    }
    QByteArray const bytes = trimmed.toUtf8();
    std::uint32_t const hash = xxHash32(bytes.constData(), std::size_t(bytes.size())) & 0xFFFFU;
    return QStringLiteral("%1").arg(hash, 4, 16, QLatin1Char('0')).toUpper();
}

QString formatHashlineHeader(QString const& path, QString const& tag)
{
    return QLatin1Char('[') + path + QLatin1Char('#') + tag + QLatin1Char(']');
}

QString formatNumberedLine(qint64 line, QStringView text)
{
    return QString::number(line) + QLatin1Char(':') + text.toString();
}

QString formatNumberedLines(QString const& text, qint64 firstLine)
{
    QString out;
    out.reserve(text.size() + text.size() / 8 + 16);
    qint64 line = firstLine;
    qsizetype start = 0;
    while (true) {
        qsizetype const lf = text.indexOf(u'\n', start);
        QStringView const piece = QStringView(text).mid(start, (lf < 0 ? text.size() : lf) - start);
        out += QString::number(line++);
        out += QLatin1Char(':');
        out += piece;
        if (lf < 0)
            break;
        out += QLatin1Char('\n');
        start = lf + 1;
    }
    return out;
}

QString formatHashlineView(QString const& path, QString const& tag, QString const& text)
{
    return formatHashlineHeader(path, tag) + QLatin1Char('\n') + formatNumberedLines(text, 1);
}

QString normalizeToLF(QString const& text)
{
    if (!text.contains(u'\r'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

LineEnding detectLineEnding(QString const& text)
{
    qsizetype const lf = text.indexOf(u'\n');
    if (lf > 0 && text[lf - 1] == u'\r')
        return LineEnding::crlf;
    return LineEnding::lf;
}

std::pair<QString, QString> stripBom(QString const& text)
{
    if (text.startsWith(QChar(0xFEFF)))
        return { QString(QChar(0xFEFF)), text.mid(1) };
    return { QString(), text };
}

QString restoreLineEndings(QString const& text, LineEnding ending)
{
    if (ending == LineEnding::lf)
        return text;
    QString out = text;
    return out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace tessarin::agent_harness
