#pragma once

// Character classes and line helpers shared by the markdown passes.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tessarin::markdown::detail {

// The renderer's white-space set (wider than QChar::isSpace's in places, narrower in others).
inline bool isWhite(QChar c)
{
    char16_t const u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680
        || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000
        || u == 0xFEFF;
}

// Where "^" may match in a multi-line pattern and what "." refuses.
inline bool isLineTerminator(QChar c)
{
    char16_t const u = c.unicode();
    return u == '\n' || u == '\r' || u == 0x2028 || u == 0x2029;
}

inline QStringView trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isWhite(s[b]))
        ++b;
    while (e > b && isWhite(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}
inline QStringView leftTrimmed(QStringView s)
{
    qsizetype b = 0;
    while (b < s.size() && isWhite(s[b]))
        ++b;
    return s.mid(b);
}
inline QStringView rightTrimmed(QStringView s)
{
    qsizetype e = s.size();
    while (e > 0 && isWhite(s[e - 1]))
        --e;
    return s.first(e);
}
inline bool isBlank(QStringView s) { return trimmed(s).isEmpty(); }

inline char16_t asciiLower(char16_t u) { return (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u; }

// Letter case is ignored for ASCII letters only, so that no other character folds onto
// the ASCII keyword.
inline bool startsWithAsciiCi(QStringView s, qsizetype at, QLatin1StringView word)
{
    if (at < 0 || at + word.size() > s.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i)
        if (asciiLower(s[at + i].unicode()) != asciiLower(char16_t(uchar(word[i].toLatin1()))))
            return false;
    return true;
}
inline qsizetype indexOfAsciiCi(QStringView s, QLatin1StringView word, qsizetype from = 0)
{
    if (word.isEmpty())
        return from;
    char16_t const first = asciiLower(char16_t(uchar(word[0].toLatin1())));
    for (qsizetype i = from; i + word.size() <= s.size(); ++i)
        if (asciiLower(s[i].unicode()) == first && startsWithAsciiCi(s, i, word))
            return i;
    return -1;
}

// Texts are lines split at line feeds alone.
inline QStringList splitLines(QString const& text) { return text.split(QLatin1Char('\n')); }
inline QString joinLines(QStringList const& lines) { return lines.join(QLatin1Char('\n')); }

} // namespace tessarin::markdown::detail
