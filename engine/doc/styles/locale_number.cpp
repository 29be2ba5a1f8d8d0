#include "engine/doc/styles/locale_number.h"

#include "engine/doc/styles/collate.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace vellomar::doc::locale_number {

namespace {

    constexpr std::array<std::string_view, 15> decimal_point_tags { "de-ch", "de-li", "it-ch", "es-mx", "es-us",
        "es-419", "es-pr", "es-do", "es-gt", "es-hn", "es-ni", "es-pa", "es-sv", "es-cu", "es-pe" };

    constexpr std::array<std::string_view, 48> decimal_comma_languages { "af", "az", "be", "bg", "bs", "ca", "cs", "da",
        "de", "el", "es", "et", "eu", "fi", "fo", "fr", "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky",
        "lb", "lt", "lv", "mk", "mn", "nb", "nl", "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv",
        "tr", "uk", "uz", "vi" };

    constexpr std::array<char32_t, 17> currency_symbols { 0x24, 0xA2, 0xA3, 0xA5, 0x0E3F, 0x20A9, 0x20AA, 0x20AB,
        0x20AC, 0x20B1, 0x20B4, 0x20B8, 0x20B9, 0x20BA, 0x20BC, 0x20BD, 0x20BE };

    // Texts are at most a few hundred bytes after trimming, but callers may pass anything:
    // every walk below is linear.

    struct CodePoint {
        char32_t c;
        size_t len;
    };

    CodePoint next(std::string_view s, size_t pos)
    {
        auto const* p = reinterpret_cast<uint8_t const*>(s.data());
        int32_t i = int32_t(pos);
        UChar32 c;
        U8_NEXT(p, i, int32_t(s.size()), c);
        return { c < 0 ? char32_t(0xFFFD) : char32_t(c), size_t(i) - pos };
    }

    CodePoint prev(std::string_view s, size_t end)
    {
        auto const* p = reinterpret_cast<uint8_t const*>(s.data());
        int32_t i = int32_t(end);
        UChar32 c;
        U8_PREV(p, 0, i, c);
        return { c < 0 ? char32_t(0xFFFD) : char32_t(c), end - size_t(i) };
    }

    bool is_white(char32_t c) { return u_isUWhiteSpace(UChar32(c)); }

    bool is_currency(char32_t c)
    {
        return std::find(currency_symbols.begin(), currency_symbols.end(), c) != currency_symbols.end();
    }

    bool is_space_like(char32_t c) { return c == 0x20 || c == 0xA0 || c == 0x2009 || c == 0x202F; }

    std::string_view trim_white(std::string_view s)
    {
        size_t begin = 0;
        while (begin < s.size()) {
            auto cp = next(s, begin);
            if (!is_white(cp.c))
                break;
            begin += cp.len;
        }
        size_t end = s.size();
        while (end > begin) {
            auto cp = prev(s, end);
            if (!is_white(cp.c))
                break;
            end -= cp.len;
        }
        return s.substr(begin, end - begin);
    }

    std::string_view trim_white_end(std::string_view s)
    {
        size_t end = s.size();
        while (end > 0) {
            auto cp = prev(s, end);
            if (!is_white(cp.c))
                break;
            end -= cp.len;
        }
        return s.substr(0, end);
    }

    // A code that may stand after the number: one to three letters or full stops.
    bool is_code_char(char32_t c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.'
            || (c >= 0xAA && u_isUAlphabetic(UChar32(c)));
    }

    bool all_digits(std::string_view s)
    {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    }

    // The digits of an integer part written with grouping, or none when its groups are not
    // well formed.
    std::optional<std::string> ungroup(std::string_view part, char decimal)
    {
        char const other = decimal == '.' ? ',' : '.';
        std::string digits;
        size_t group_start = 0;
        bool first = true;
        auto close_group = [&](std::string_view group) {
            if (!all_digits(group))
                return false;
            if (first) {
                if (group.empty() || group.size() > 3 || group[0] == '0')
                    return false;
            } else if (group.size() != 3) {
                return false;
            }
            first = false;
            digits += group;
            return true;
        };
        size_t i = 0;
        while (i < part.size()) {
            auto cp = next(part, i);
            bool grouping = is_space_like(cp.c) || cp.c == '\'' || cp.c == 0x2019 || cp.c == char32_t(other);
            if (grouping) {
                if (!close_group(part.substr(group_start, i - group_start)))
                    return std::nullopt;
                group_start = i + cp.len;
            }
            i += cp.len;
        }
        if (!close_group(part.substr(group_start)))
            return std::nullopt;
        return digits;
    }

    std::optional<double> parse(std::string_view text, std::optional<std::string_view> lang, int depth)
    {
        char const d = decimal_separator(lang);
        std::string_view t = trim_white(text);
        if (t.ends_with('%'))
            t = trim_white_end(t.substr(0, t.size() - 1));
        std::string_view s = strip_currency(t);
        if (s.empty())
            return std::nullopt;
        bool negative = false;
        auto first = next(s, 0);
        if (first.c == '-' || first.c == 0x2212 || first.c == 0x2013) {
            negative = true;
            s = strip_currency(s.substr(first.len));
        } else if (first.c == '+') {
            s = strip_currency(s.substr(first.len));
        }
        if (s.empty() || s.size() > 400)
            return std::nullopt;
        size_t sep = s.find(d);
        std::string_view integer = s.substr(0, sep);
        std::optional<std::string_view> fraction;
        if (sep != std::string_view::npos)
            fraction = s.substr(sep + 1);
        std::string digits;
        if (all_digits(integer)) {
            digits = integer;
        } else if (auto grouped = ungroup(integer, d)) {
            digits = std::move(*grouped);
        } else {
            // In a decimal-comma language a single full stop may still be a decimal point.
            if (d == ',' && !fraction && depth == 0 && std::count(s.begin(), s.end(), '.') == 1) {
                std::string retry = negative ? "-" : "";
                retry += s;
                retry[retry.find('.')] = ',';
                return parse(retry, lang, depth + 1);
            }
            return std::nullopt;
        }
        if (fraction && !all_digits(*fraction))
            return std::nullopt;
        if (digits.empty() && (!fraction || fraction->empty()))
            return std::nullopt;
        std::string number = "0" + digits + "." + std::string(fraction.value_or("")) + "0";
        double value = 0;
        auto res = std::from_chars(number.data(), number.data() + number.size(), value);
        if (res.ec != std::errc() || res.ptr != number.data() + number.size() || !std::isfinite(value))
            return std::nullopt;
        return negative ? -value : value;
    }

}

char decimal_separator(std::optional<std::string_view> lang)
{
    std::string tag(trim_white(lang.value_or("")));
    for (char& c : tag) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        else if (c == '_')
            c = '-';
    }
    for (auto point : decimal_point_tags) {
        if (tag == point || (tag.starts_with(point) && tag.size() > point.size() && tag[point.size()] == '-'))
            return '.';
    }
    std::string primary = collate::language(lang);
    if (std::find(decimal_comma_languages.begin(), decimal_comma_languages.end(), primary)
        != decimal_comma_languages.end())
        return ',';
    return '.';
}

std::string_view trim_currency(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size()) {
        auto cp = next(text, begin);
        if (!is_white(cp.c) && !is_currency(cp.c))
            break;
        begin += cp.len;
    }
    size_t end = text.size();
    while (end > begin) {
        auto cp = prev(text, end);
        if (!is_white(cp.c) && !is_currency(cp.c))
            break;
        end -= cp.len;
    }
    return text.substr(begin, end - begin);
}

std::string_view strip_currency(std::string_view text)
{
    std::string_view t = trim_currency(text);
    if (t.size() > 3 && t.starts_with("B/.") && is_white(next(t, 3).c))
        t = trim_currency(t.substr(3));
    if (t.size() > 3 && t.ends_with("B/.") && is_white(prev(t, t.size() - 3).c)) {
        t = trim_currency(t.substr(0, t.size() - 3));
        if (t.empty())
            return t;
    }
    // A trailing code: one to three letters after the last space-like separator.
    {
        size_t sep = std::string_view::npos;
        size_t sep_len = 0;
        for (size_t i = 0; i < t.size();) {
            auto cp = next(t, i);
            if (is_space_like(cp.c)) {
                sep = i;
                sep_len = cp.len;
            }
            i += cp.len;
        }
        if (sep != std::string_view::npos) {
            std::string_view after = t.substr(sep + sep_len);
            size_t count = 0;
            bool code = true;
            for (size_t i = 0; i < after.size() && code;) {
                auto cp = next(after, i);
                code = is_code_char(cp.c);
                ++count;
                i += cp.len;
            }
            if (code && count >= 1 && count <= 3)
                t = t.substr(0, sep);
        }
    }
    // A leading code: exactly three capital letters before the first space-like separator.
    for (size_t i = 0; i < t.size();) {
        auto cp = next(t, i);
        if (is_space_like(cp.c)) {
            std::string_view before = t.substr(0, i);
            if (before.size() == 3
                && std::all_of(before.begin(), before.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
                t = t.substr(i + cp.len);
            break;
        }
        i += cp.len;
    }
    return trim_currency(t);
}

std::optional<double> parse_number(std::string_view text, std::optional<std::string_view> lang)
{
    return parse(text, lang, 0);
}

std::string format_number(double value, std::optional<std::string_view> lang)
{
    if (!std::isfinite(value))
        return "0";
    std::string out;
    if (value == std::trunc(value) && std::fabs(value) < 9.2e18) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, int64_t(value));
        out.assign(buf, res.ptr);
        if (out == "-0")
            out = "0";
    } else {
        char buf[400];
        auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
        out.assign(buf, res.ptr);
        if (out == "-0.00")
            out = "0.00";
    }
    if (decimal_separator(lang) == ',')
        std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

}
