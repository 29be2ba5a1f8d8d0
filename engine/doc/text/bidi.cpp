#include "engine/doc/text/bidi.h"

#include "engine/doc/text/unicode_props.h"
#include "engine/doc/text/utf8_walk.h"

namespace vellomar::doc::bidi {

namespace {

    bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

}

bool is_word_char(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' || c == '_';
    if (c == 0x0640 || c == 0x0670 || c == 0x200C || c == 0x200D || in(c, 0x0300, 0x036F) || in(c, 0x0610, 0x061A)
        || in(c, 0x064B, 0x065F) || in(c, 0x06D6, 0x06DC) || in(c, 0x06DF, 0x06E8) || in(c, 0x06EA, 0x06ED)
        || in(c, 0x08D3, 0x08FF))
        return true;
    return unicode::is_letter_or_digit(c);
}

bool is_rtl_letter(char32_t c)
{
    return in(c, 0x0590, 0x08FF) || in(c, 0xFB1D, 0xFDFF) || in(c, 0xFE70, 0xFEFF) || in(c, 0x10800, 0x10FFF)
        || in(c, 0x1E800, 0x1EFFF);
}

bool first_strong_is_rtl(std::string_view text)
{
    bool result = false;
    utf8::for_each_char(text, [&](size_t, char32_t c) {
        if (c == 0x200F) {
            result = true;
            return false;
        }
        if (c == 0x200E)
            return false;
        if (unicode::is_alphabetic(c)) {
            result = is_rtl_letter(c);
            return false;
        }
        return true;
    });
    return result;
}

bool has_rtl(std::string_view text)
{
    bool found = false;
    utf8::for_each_char(text, [&](size_t, char32_t c) {
        found = is_rtl_letter(c);
        return !found;
    });
    return found;
}

}
