#include "engine/base/json/reader.h"

#include "engine/base/hex.h"
#include "engine/base/json/number_text.h"
#include "engine/base/json/utf8.h"
#include "engine/base/limits.h"
#include "engine/base/try.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vellomar::json {

std::string Number::describe() const
{
    switch (kind) {
    case Kind::Unsigned:
        return found::unsigned_integer(u);
    case Kind::Signed:
        return found::signed_integer(i);
    case Kind::Float:
        return found::floating(f);
    }
    return {};
}

TextReader::TextReader(std::string_view text)
    : m_text(text)
    , m_budget(ReadBudget::for_text(text.size()))
{
}

int TextReader::peek()
{
    while (m_index < m_text.size()) {
        char c = m_text[m_index];
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r')
            return static_cast<unsigned char>(c);
        ++m_index;
    }
    return -1;
}

namespace {

    Location location_of(std::string_view text, size_t index)
    {
        auto head = text.substr(0, index);
        Location at;
        at.line = 1 + std::count(head.begin(), head.end(), '\n');
        auto nl = head.rfind('\n');
        at.column = nl == std::string_view::npos ? index : index - nl - 1;
        return at;
    }

    bool is_digit(int c) { return c >= '0' && c <= '9'; }

}

Location TextReader::position() const { return location_of(m_text, m_index); }
Location TextReader::peek_position() const { return location_of(m_text, std::min(m_index + 1, m_text.size())); }

Result<void> TextReader::parse_literal(std::string_view word)
{
    ++m_index;
    for (char expected : word.substr(1)) {
        if (at_end())
            return std::unexpected(error_here("EOF while parsing a value"));
        if (m_text[m_index++] != expected)
            return std::unexpected(error_here("expected ident"));
    }
    return {};
}

Result<Number> TextReader::parse_number()
{
    size_t const start = m_index;
    bool const negative = m_text[m_index] == '-';
    if (negative)
        ++m_index;
    if (at_end() || !is_digit(m_text[m_index])) {
        if (!at_end())
            ++m_index;
        return std::unexpected(error_here("invalid number"));
    }
    uint64_t magnitude = 0;
    bool overflow = false;
    if (m_text[m_index] == '0') {
        ++m_index;
        if (!at_end() && is_digit(m_text[m_index]))
            return std::unexpected(error_at_peek("invalid number"));
    } else {
        while (!at_end() && is_digit(m_text[m_index])) {
            unsigned digit = m_text[m_index] - '0';
            if (magnitude > (UINT64_MAX - digit) / 10)
                overflow = true;
            else
                magnitude = magnitude * 10 + digit;
            ++m_index;
        }
    }
    bool is_float = overflow;
    auto digits_after = [&]() -> Result<void> {
        if (at_end())
            return std::unexpected(error_at_peek("EOF while parsing a value"));
        if (!is_digit(m_text[m_index]))
            return std::unexpected(error_at_peek("invalid number"));
        while (!at_end() && is_digit(m_text[m_index]))
            ++m_index;
        return {};
    };
    if (!at_end() && m_text[m_index] == '.') {
        ++m_index;
        is_float = true;
        TRY(digits_after());
    }
    if (!at_end() && (m_text[m_index] == 'e' || m_text[m_index] == 'E')) {
        ++m_index;
        is_float = true;
        if (!at_end() && (m_text[m_index] == '+' || m_text[m_index] == '-'))
            ++m_index;
        TRY(digits_after());
    }
    if (!is_float) {
        if (!negative)
            return Number::of_unsigned(magnitude);
        if (magnitude == 0)
            return Number::of_float(-0.0);
        if (magnitude <= uint64_t(INT64_MAX) + 1)
            return Number::of_signed(int64_t(0 - magnitude));
    }
    return parse_float_text(start);
}

Result<Number> TextReader::parse_float_text(size_t start)
{
    char const* first = m_text.data() + start;
    char const* last = m_text.data() + m_index;
    double value = 0;
    auto res = std::from_chars(first, last, value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large overflows; too small becomes a signed zero. The decimal magnitude
        // tells the two apart: the place of the first significant digit plus the exponent.
        long magnitude = 0;
        bool seen_point = false, seen_digit = false;
        char const* p = first;
        for (; p < last && *p != 'e' && *p != 'E'; ++p) {
            if (*p == '.') {
                seen_point = true;
            } else if (is_digit(*p)) {
                if (*p != '0')
                    seen_digit = true;
                if (seen_digit && !seen_point)
                    ++magnitude;
                else if (!seen_digit && seen_point)
                    --magnitude;
            }
        }
        if (p < last) {
            long exp = 0;
            ++p;
            bool neg = *p == '-';
            if (*p == '+' || *p == '-')
                ++p;
            for (; p < last; ++p)
                exp = std::min(exp * 10 + (*p - '0'), 100000L);
            magnitude += neg ? -exp : exp;
        }
        if (magnitude > 0)
            return std::unexpected(error_here("number out of range"));
        return Number::of_float(*first == '-' ? -0.0 : 0.0);
    }
    if (res.ec != std::errc() || res.ptr != last)
        return std::unexpected(error_here("invalid number"));
    Number n = Number::of_float(value);
    float narrow = 0;
    if (auto r = std::from_chars(first, last, narrow); r.ec == std::errc() && r.ptr == last) {
        n.f32 = narrow;
        n.has_f32 = true;
    }
    return n;
}

Result<std::string> TextReader::parse_string()
{
    std::string out;
    ++m_index; // the opening quote
    auto const* bytes = reinterpret_cast<unsigned char const*>(m_text.data());
    size_t const size = m_text.size();
    for (;;) {
        size_t run = m_index;
        while (run < size) {
            unsigned char c = bytes[run];
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                break;
            ++run;
        }
        out.append(m_text.data() + m_index, run - m_index);
        m_index = run;
        if (m_index >= size)
            return std::unexpected(error_here("EOF while parsing a string"));
        unsigned char c = bytes[m_index];
        if (c == '"') {
            ++m_index;
            return out;
        }
        if (c < 0x20) {
            ++m_index;
            return std::unexpected(error_here("control character (\\u0000-\\u001F) found while parsing a string"));
        }
        if (c >= 0x80) {
            size_t n = utf8_sequence(bytes + m_index, size - m_index);
            if (n == 0) {
                ++m_index;
                return std::unexpected(error_here("invalid unicode code point"));
            }
            out.append(m_text.data() + m_index, n);
            m_index += n;
            continue;
        }
        // A backslash escape.
        ++m_index;
        if (at_end())
            return std::unexpected(error_here("EOF while parsing a string"));
        char e = m_text[m_index++];
        switch (e) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '/':
            out += '/';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            auto hex4 = [&]() -> Result<uint32_t> {
                uint32_t v = 0;
                for (int i = 0; i < 4; ++i) {
                    if (at_end())
                        return std::unexpected(error_here("EOF while parsing a string"));
                    int h = base::hex_digit_value(m_text[m_index++]);
                    if (h < 0)
                        return std::unexpected(error_here("invalid escape"));
                    v = v * 16 + h;
                }
                return v;
            };
            auto cp = TRY(hex4());
            uint32_t code = cp;
            if (code >= 0xDC00 && code <= 0xDFFF)
                return std::unexpected(error_here("invalid unicode code point"));
            if (code >= 0xD800 && code <= 0xDBFF) {
                if (size - m_index < 2 || m_text[m_index] != '\\' || m_text[m_index + 1] != 'u')
                    return std::unexpected(error_at_peek("unexpected end of hex escape"));
                m_index += 2;
                auto low = TRY(hex4());
                if (low < 0xDC00 || low > 0xDFFF)
                    return std::unexpected(error_here("lone leading surrogate in hex escape"));
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            append_utf8(out, char32_t(code));
            break;
        }
        default:
            return std::unexpected(error_here("invalid escape"));
        }
    }
}

Result<void> TextReader::enter()
{
    if (m_depth >= base::limits::kJsonMaxDepth)
        return std::unexpected(error_at_peek("recursion limit exceeded"));
    ++m_depth;
    return {};
}

Result<bool> TextReader::next_in_array(bool first)
{
    int c = peek();
    if (c == ']')
        return false;
    if (c == -1)
        return std::unexpected(error_at_peek("EOF while parsing a list"));
    if (!first) {
        if (c != ',')
            return std::unexpected(error_at_peek("expected `,` or `]`"));
        eat();
        c = peek();
        if (c == ']')
            return std::unexpected(error_at_peek("trailing comma"));
        if (c == -1)
            return std::unexpected(error_at_peek("EOF while parsing a value"));
    }
    return true;
}

Result<void> TextReader::close_array()
{
    int c = peek();
    if (c == ']') {
        eat();
        leave();
        return {};
    }
    if (c == -1)
        return std::unexpected(error_at_peek("EOF while parsing a list"));
    if (c == ',') {
        eat();
        if (peek() == ']')
            return std::unexpected(error_at_peek("trailing comma"));
    }
    return std::unexpected(error_at_peek("trailing characters"));
}

Result<bool> TextReader::next_in_object(bool first)
{
    int c = peek();
    if (c == '}')
        return false;
    if (c == -1)
        return std::unexpected(error_at_peek("EOF while parsing an object"));
    if (!first) {
        if (c != ',')
            return std::unexpected(error_at_peek("expected `,` or `}`"));
        eat();
        c = peek();
    }
    if (c == '"')
        return true;
    if (c == '}')
        return std::unexpected(error_at_peek("trailing comma"));
    if (c == -1)
        return std::unexpected(error_at_peek("EOF while parsing a value"));
    return std::unexpected(error_at_peek("key must be a string"));
}

Result<void> TextReader::close_object()
{
    int c = peek();
    if (c == '}') {
        eat();
        leave();
        return {};
    }
    if (c == -1)
        return std::unexpected(error_at_peek("EOF while parsing an object"));
    if (c == ',')
        return std::unexpected(error_at_peek("trailing comma"));
    return std::unexpected(error_at_peek("trailing characters"));
}

Result<void> TextReader::parse_colon()
{
    int c = peek();
    if (c == ':') {
        eat();
        return {};
    }
    if (c == -1)
        return std::unexpected(error_at_peek("EOF while parsing an object"));
    return std::unexpected(error_at_peek("expected `:`"));
}

Result<void> TextReader::skip_string()
{
    // The same checks as parse_string, without keeping the text.
    auto r = TRY(parse_string());
    return {};
}

Result<void> TextReader::skip_value()
{
    int c = peek();
    switch (c) {
    case -1:
        return std::unexpected(error_at_peek("EOF while parsing a value"));
    case 'n':
        return parse_literal("null");
    case 't':
        return parse_literal("true");
    case 'f':
        return parse_literal("false");
    case '"':
        return skip_string();
    case '[': {
        TRY(enter());
        eat();
        for (bool first = true;; first = false) {
            auto more = TRY(next_in_array(first));
            if (!more)
                return close_array();
            TRY(skip_value());
        }
    }
    case '{': {
        TRY(enter());
        eat();
        for (bool first = true;; first = false) {
            auto more = TRY(next_in_object(first));
            if (!more)
                return close_object();
            TRY(skip_string());
            TRY(parse_colon());
            TRY(skip_value());
        }
    }
    default:
        if (c == '-' || is_digit(c)) {
            TRY(parse_number());
            return {};
        }
        return std::unexpected(error_at_peek("expected value"));
    }
}

Result<void> TextReader::finish()
{
    if (peek() != -1)
        return std::unexpected(error_at_peek("trailing characters"));
    return {};
}

}
