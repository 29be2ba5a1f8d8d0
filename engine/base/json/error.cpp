#include "engine/base/json/error.h"

#include "engine/base/json/number_text.h"
#include "engine/base/limits.h"

#include <cmath>
#include <fmt/core.h>

namespace vellomar::json {

std::string Error::message() const
{
    if (!at)
        return text;
    return fmt::format("{} at line {} column {}", text, at->line, at->column);
}

namespace found {

    std::string null() { return "null"; }
    std::string boolean(bool b) { return b ? "boolean `true`" : "boolean `false`"; }
    std::string unsigned_integer(uint64_t v) { return fmt::format("integer `{}`", v); }
    std::string signed_integer(int64_t v) { return fmt::format("integer `{}`", v); }

    std::string floating(double v)
    {
        if (!std::isfinite(v))
            return fmt::format("floating point `{}`", std::isnan(v) ? "NaN" : v < 0 ? "-inf" : "inf");
        char buf[kNumberTextMax];
        return fmt::format("floating point `{}`", std::string_view(buf, format_f64(v, buf)));
    }

}

std::string quoted_excerpt(std::string_view s, std::string_view open, std::string_view close, bool escape)
{
    size_t const total = s.size();
    bool const cut = total > base::limits::kErrorQuoteBytes;
    if (cut) {
        size_t end = base::limits::kErrorQuoteBytes;
        while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xc0) == 0x80)
            --end;
        s = s.substr(0, end);
    }
    std::string out(open);
    // Quotation marks, reverse solidi and control characters are escaped by a backslash,
    // so that an error message stays on one line.
    for (unsigned char c : s) {
        if (!escape) {
            out += char(c);
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case 0:
            out += "\\0";
            break;
        default:
            if (c < 0x20 || c == 0x7f)
                out += fmt::format("\\u{{{:x}}}", c);
            else
                out += char(c);
        }
    }
    if (cut)
        out += "...";
    out += close;
    if (cut)
        out += fmt::format(" ({} bytes)", total);
    return out;
}

namespace found {

    std::string string(std::string_view s) { return "string " + quoted_excerpt(s, "\"", "\"", true); }

    std::string sequence() { return "sequence"; }
    std::string map() { return "map"; }
    std::string unit_variant() { return "unit variant"; }

}

namespace text {

    std::string invalid_type(std::string_view found, std::string_view expected)
    {
        return fmt::format("invalid type: {}, expected {}", found, expected);
    }

    std::string invalid_value(std::string_view found, std::string_view expected)
    {
        return fmt::format("invalid value: {}, expected {}", found, expected);
    }

    std::string invalid_length(uint64_t n, std::string_view expected)
    {
        return fmt::format("invalid length {}, expected {}", n, expected);
    }

    std::string missing_field(std::string_view key) { return fmt::format("missing field `{}`", key); }
    std::string duplicate_field(std::string_view key) { return fmt::format("duplicate field `{}`", key); }

    std::string unknown_variant(std::string_view name, std::span<std::string_view const> accepted)
    {
        std::string out = fmt::format("unknown variant {}, ", quoted_excerpt(name, "`", "`", false));
        if (accepted.empty())
            return out + "there are no variants";
        if (accepted.size() == 1)
            return out + fmt::format("expected `{}`", accepted[0]);
        if (accepted.size() == 2)
            return out + fmt::format("expected `{}` or `{}`", accepted[0], accepted[1]);
        out += "expected one of ";
        for (size_t i = 0; i < accepted.size(); ++i)
            out += fmt::format("{}`{}`", i ? ", " : "", accepted[i]);
        return out;
    }

}

}
