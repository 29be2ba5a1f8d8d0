#include "engine/doc/text/counts.h"

#include "engine/doc/text/unicode_props.h"
#include "engine/doc/text/utf8_walk.h"

namespace vellomar::doc::text_walk {

namespace {

    bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

    bool is_ideographic(char32_t c)
    {
        return in(c, 0x3005, 0x3007) || in(c, 0x3031, 0x3035) || c == 0x303B || in(c, 0x3040, 0x30FF)
            || in(c, 0x31F0, 0x31FF) || in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF) || in(c, 0xF900, 0xFAFF)
            || in(c, 0xFF66, 0xFF9D) || in(c, 0x1B000, 0x1B16F) || in(c, 0x20000, 0x3FFFF);
    }

    bool is_space(char32_t c)
    {
        if (c < 0x80)
            return (c >= 0x09 && c <= 0x0D) || c == 0x20;
        return unicode::is_white_space(c);
    }

    bool is_letter_or_digit(char32_t c)
    {
        if (c < 0x80)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        return unicode::is_letter_or_digit(c);
    }

    // A letter or digit that counts as a word of its own: ideographs and kana.
    bool is_ideographic_word(char32_t c) { return is_ideographic(c) && is_letter_or_digit(c); }

}

uint64_t count_chars(std::string_view text)
{
    uint64_t n = 0;
    utf8::for_each_char(text, [&](size_t, char32_t c) { n += (c != '\r' && c != '\n'); });
    return n;
}

uint64_t count_chars_no_spaces(std::string_view text)
{
    uint64_t n = 0;
    utf8::for_each_char(text, [&](size_t, char32_t c) { n += !is_space(c); });
    return n;
}

uint64_t count_words(std::string_view text)
{
    uint64_t words = 0;
    bool token_counts = false;
    auto close_token = [&] {
        words += token_counts;
        token_counts = false;
    };
    utf8::for_each_char(text, [&](size_t, char32_t c) {
        if (is_ideographic_word(c)) {
            close_token();
            ++words;
        } else if (is_space(c) || c == 0xFFFC) {
            close_token();
        } else if (c != 0xFF9E && c != 0xFF9F && is_letter_or_digit(c)) {
            token_counts = true;
        }
    });
    close_token();
    return words;
}

}
