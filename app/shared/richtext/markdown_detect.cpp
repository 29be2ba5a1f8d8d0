#include "app/shared/richtext/rich_text_delta.h"

#include <array>
#include <string_view>

// The markdown marks are found by one forward scan instead of regular expressions, so whole
// notes of megabytes take linear time whatever their content.

namespace tessarin::richtext {

namespace {

    // White space as regular expressions of the editor's platform count it, Unicode spaces and
    // line breaks included.
    bool isBlank(char16_t c)
    {
        switch (c) {
        case u'\t':
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case u' ':
        case u'\u00A0':
        case u'\u1680':
        case u'\u2028':
        case u'\u2029':
        case u'\u202F':
        case u'\u205F':
        case u'\u3000':
        case u'\uFEFF':
            return true;
        default:
            return c >= u'\u2000' && c <= u'\u200A';
        }
    }

    bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029'; }

    // The ASCII characters that can take part in a mark or end a run of blanks; every other
    // ASCII character only ends the blanks after a line start, which keeps the common case short.
    constexpr auto asciiOfInterest = [] {
        std::array<bool, 128> table {};
        for (char c : std::string_view("#-*+>`_~[]\t\n\v\f\r "))
            table[static_cast<unsigned char>(c)] = true;
        return table;
    }();

} // namespace

bool RichTextDelta::looksLikeMarkdown(QStringView text)
{
    qsizetype const n = text.size();
    auto at = [&](qsizetype i) -> char16_t { return i < n ? text[i].unicode() : u'\0'; };

    qsizetype lastCloseParen = -1;
    for (qsizetype i = n - 1; i >= 0; --i) {
        if (text[i] == QLatin1Char(')')) {
            lastCloseParen = i;
            break;
        }
    }

    // Whether only blanks separate the position from a line start (the text's start or the
    // place after a line break): bullets and quotes may follow such blanks.
    bool blanksSinceLineStart = true;
    // The earliest "[" since the last "]", for links.
    qsizetype openBracket = -1;

    for (qsizetype i = 0; i < n; ++i) {
        char16_t const c = text[i].unicode();
        if (c < 128 && !asciiOfInterest[c]) {
            blanksSinceLineStart = false;
            continue;
        }
        bool const lineStart = i == 0 || isLineBreak(at(i - 1));

        if (lineStart && c == u'#') {
            qsizetype run = 0;
            while (at(i + run) == u'#')
                ++run;
            if (run <= 6 && i + run < n && isBlank(at(i + run)))
                return true;
        }
        if (blanksSinceLineStart && (c == u'-' || c == u'*' || c == u'+' || c == u'>') && i + 1 < n
            && isBlank(at(i + 1)))
            return true;

        switch (c) {
        case u'`':
            return true;
        case u'*':
        case u'_':
        case u'~':
            if (at(i + 1) == c)
                return true;
            if (c != u'~' && i + 1 < n && !isBlank(at(i + 1))) {
                // The next mark of the same kind or line break after the first inner
                // character decides. When it is a line break there is no mark of this kind
                // before it, so the next attempt starts past it and the inner scans never
                // overlap: the whole stays linear.
                qsizetype j = i + 2;
                while (j < n && text[j].unicode() != c && !isLineBreak(text[j].unicode()))
                    ++j;
                if (j < n && text[j].unicode() == c)
                    return true;
            }
            break;
        case u'[':
            if (openBracket < 0)
                openBracket = i;
            break;
        case u']':
            if (openBracket >= 0 && openBracket <= i - 2 && at(i + 1) == u'(' && i + 2 < n && at(i + 2) != u')'
                && lastCloseParen > i + 2)
                return true;
            openBracket = -1;
            break;
        default:
            break;
        }

        if (isLineBreak(c))
            blanksSinceLineStart = true;
        else if (!isBlank(c))
            blanksSinceLineStart = false;
    }
    return false;
}

} // namespace tessarin::richtext
