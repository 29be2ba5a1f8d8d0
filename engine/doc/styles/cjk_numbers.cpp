#include "engine/doc/styles/cjk_numbers.h"

#include "engine/doc/styles/number_tables.h"
#include "engine/doc/styles/utf8_out.h"

#include <charconv>

namespace vellomar::doc::cjk_numbers {

namespace tables = number_tables;

std::string decimal(uint32_t n)
{
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, res.ptr);
}

std::string Counting::format(uint32_t n) const
{
    std::string out;
    if (n == 0) {
        append_utf8(out, zero.value_or(tables::ideographic_zero));
        return out;
    }
    uint32_t const groups[3] = { n / 100000000, (n / 10000) % 10000, n % 10000 };
    char32_t const group_units[2] = { hundred_million, ten_thousand };
    bool pending_zero = false;
    for (int g = 0; g < 3; ++g) {
        uint32_t group = groups[g];
        if (group == 0) {
            if (!out.empty())
                pending_zero = true;
            continue;
        }
        uint32_t const places[4] = { group / 1000, (group / 100) % 10, (group / 10) % 10, group % 10 };
        char32_t const place_units[3] = { thousand, hundred, ten };
        for (int p = 0; p < 4; ++p) {
            uint32_t d = places[p];
            if (d == 0) {
                if (!out.empty())
                    pending_zero = true;
                continue;
            }
            if (pending_zero && zero)
                append_utf8(out, *zero);
            if (p == 3) {
                append_utf8(out, numerals[d]);
            } else {
                bool one_left_out = d == 1 && (one_rule == 2 || (p == 2 && one_rule == 1 && out.empty()));
                if (!one_left_out)
                    append_utf8(out, numerals[d]);
                append_utf8(out, place_units[p]);
            }
            pending_zero = false;
        }
        if (g < 2)
            append_utf8(out, group_units[g]);
        pending_zero = false;
    }
    return out;
}

std::string digits(uint32_t n, std::span<char32_t const, 10> table)
{
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    std::string out;
    out.reserve(size_t(res.ptr - buf) * 3);
    for (char const* p = buf; p != res.ptr; ++p)
        append_utf8(out, table[size_t(*p - '0')]);
    return out;
}

std::string nth(std::span<char32_t const> table, uint32_t n)
{
    if (n < 1 || n > table.size())
        return decimal(n);
    std::string out;
    append_utf8(out, table[n - 1]);
    return out;
}

std::string nth_of(std::string_view symbols, uint32_t n)
{
    if (n == 0)
        return decimal(n);
    size_t i = 0;
    for (uint32_t k = 1; i < symbols.size(); ++k) {
        size_t len = std::min(utf8_length(static_cast<unsigned char>(symbols[i])), symbols.size() - i);
        if (k == n)
            return std::string(symbols.substr(i, len));
        i += len;
    }
    return decimal(n);
}

std::string enclosed(uint32_t n, char32_t first, uint32_t count)
{
    if (n < 1 || n > count)
        return decimal(n);
    std::string out;
    append_utf8(out, char32_t(uint32_t(first) + n - 1));
    return out;
}

std::string decimal_full_width(uint32_t n)
{
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    std::string out;
    for (char const* p = buf; p != res.ptr; ++p)
        append_utf8(out, char32_t(0xFF10 + (*p - '0')));
    return out;
}

std::string chinese_counting(uint32_t n)
{
    if (n < 100)
        return tables::simplified_chinese_counting.format(n);
    return digits(n, tables::ideographic_digits);
}

std::string taiwanese_counting(uint32_t n)
{
    if (n < 100)
        return tables::traditional_chinese_counting.format(n);
    return digits(n, tables::ideographic_digits);
}

std::string korean_legal(uint32_t n)
{
    if (n < 1 || n > 99)
        return decimal(n);
    std::string out(tables::korean_native_tens[n / 10]);
    out += tables::korean_native_units[n % 10];
    return out;
}

std::string japanese_digital_ten_thousand(uint32_t n)
{
    std::string out;
    // Writes a group's ideographic digits, padded with 〇 to four when text came before.
    auto group = [&](uint32_t value) {
        std::string text = digits(value, tables::ideographic_digits);
        if (!out.empty()) {
            size_t count = value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1;
            for (size_t i = count; i < 4; ++i)
                append_utf8(out, tables::ideographic_zero);
        }
        out += text;
    };
    if (n >= 100000000) {
        group(n / 100000000);
        append_utf8(out, tables::hundred_million_japanese);
    }
    uint32_t m = (n / 10000) % 10000;
    if (!out.empty() || m != 0) {
        group(m);
        append_utf8(out, tables::ten_thousand_japanese);
    }
    group(n % 10000);
    return out;
}

std::string ideograph_zodiac_traditional(uint32_t n)
{
    if (n < 1 || n > 60)
        return decimal(n);
    std::string out;
    append_utf8(out, tables::heavenly_stems[(n - 1) % 10]);
    append_utf8(out, tables::earthly_branches[(n - 1) % 12]);
    return out;
}

}
