#include "engine/doc/math/eq.h"
#include "engine/base/utf8.h"

#include "engine/base/json/fixed_codecs.h"
#include "engine/base/json/utf8.h"

#include <unicode/uchar.h>

namespace vellomar::doc::eq {

namespace {

    // The characters of UTF-8 text; a byte that starts no well-formed sequence is U+FFFD.
    std::u32string decode(std::string_view s)
    {
        std::u32string out;
        out.reserve(s.size());
        for (size_t i = 0; i < s.size();) {
            auto const b = static_cast<unsigned char>(s[i]);
            size_t n = 1;
            if (b >= 0x80) {
                n = json::utf8_sequence(reinterpret_cast<unsigned char const*>(s.data()) + i, s.size() - i);
                if (n == 0) {
                    out += char32_t(0xFFFD);
                    ++i;
                    continue;
                }
            }
            out += *json::detail::single_character(s.substr(i, n));
            i += n;
        }
        return out;
    }

    std::string encode(std::u32string_view s)
    {
        std::string out;
        out.reserve(s.size());
        for (char32_t c : s)
            base::append_utf8(out, c);
        return out;
    }

    bool white(char32_t c) { return u_isUWhiteSpace(UChar32(c)); }

    char32_t ascii_lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

    bool equals_ascii_nocase(std::u32string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (ascii_lower(a[i]) != ascii_lower(char32_t(static_cast<unsigned char>(b[i]))))
                return false;
        }
        return true;
    }

    std::u32string_view trim(std::u32string_view s)
    {
        while (!s.empty() && white(s.front()))
            s.remove_prefix(1);
        while (!s.empty() && white(s.back()))
            s.remove_suffix(1);
        return s;
    }

    struct ShapeInfo {
        EncloseShape shape;
        std::string_view name;
        std::string_view symbol;
        std::u32string_view accepted;
    };

    constexpr ShapeInfo kShapes[] = {
        { EncloseShape::Circle, "circle", "\u25CB", U"\u25CB\u25E6\u25EF\u2B58\u3007" },
        { EncloseShape::Square, "square", "\u25A1", U"\u25A1\u25A2\u25FB\u25FD\u2B1C" },
        { EncloseShape::Triangle, "triangle", "\u25B3", U"\u22BF\u25B3\u25B5" },
        { EncloseShape::Diamond, "diamond", "\u25C7", U"\u22C4\u25C7\u25CA\u2B26" },
    };

}

std::optional<Overstrike> parse_overstrike(std::string_view instr)
{
    std::u32string const s = decode(instr);
    size_t i = 0;
    auto skip_white = [&] {
        while (i < s.size() && white(s[i]))
            ++i;
    };
    skip_white();
    size_t const word = i;
    while (i < s.size() && !white(s[i]) && s[i] != '\\')
        ++i;
    if (!equals_ascii_nocase(std::u32string_view(s).substr(word, i - word), "eq"))
        return std::nullopt;
    skip_white();
    if (i + 1 >= s.size() || s[i] != '\\' || ascii_lower(s[i + 1]) != 'o')
        return std::nullopt;
    i += 2;
    if (i >= s.size() || !(white(s[i]) || s[i] == '\\' || s[i] == '('))
        return std::nullopt;
    skip_white();

    Overstrike out;
    while (i < s.size() && s[i] == '\\') {
        if (i + 2 >= s.size())
            return std::nullopt;
        std::u32string_view const sw = std::u32string_view(s).substr(i + 1, 2);
        if (equals_ascii_nocase(sw, "al"))
            out.align = OverstrikeAlign::Left;
        else if (equals_ascii_nocase(sw, "ac"))
            out.align = OverstrikeAlign::Center;
        else if (equals_ascii_nocase(sw, "ar"))
            out.align = OverstrikeAlign::Right;
        else
            return std::nullopt;
        i += 3;
        skip_white();
    }
    if (i + 1 >= s.size() || s[i] != '(')
        return std::nullopt;
    ++i;

    std::u32string current;
    int depth = 0;
    auto add = [&] {
        if (out.args.size() < Overstrike::kMaxArgs)
            out.args.push_back(arg_text(encode(current)));
        current.clear();
    };
    while (i < s.size()) {
        char32_t const c = s[i++];
        if (c == '\\') {
            current += c;
            if (i < s.size())
                current += s[i++];
        } else if (c == '(') {
            ++depth;
            current += c;
        } else if (c == ')') {
            if (depth == 0) {
                add();
                return out;
            }
            --depth;
            current += c;
        } else if ((c == ',' || c == ';') && depth == 0) {
            add();
        } else {
            current += c;
        }
    }
    return std::nullopt;
}

std::string arg_text(std::string_view raw)
{
    std::u32string const s = decode(raw);
    std::u32string out;
    auto ascii_letter = [](char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    size_t i = 0;
    while (i < s.size()) {
        char32_t const c = s[i++];
        if (c == '(' || c == ')')
            continue;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= s.size())
            break;
        char32_t const next = s[i];
        if (next == '(' || next == ')' || next == ',' || next == ';' || next == '\\') {
            out += next;
            ++i;
            continue;
        }
        // A switch of a nested instruction: its letters, spaces and number are left out.
        while (i < s.size() && ascii_letter(s[i]))
            ++i;
        while (i < s.size() && s[i] == ' ')
            ++i;
        while (i < s.size() && (s[i] == '-' || s[i] == '.' || (s[i] >= '0' && s[i] <= '9')))
            ++i;
    }
    return encode(out);
}

std::optional<EncloseShape> enclose_shape_parse(std::string_view name)
{
    std::u32string const s = decode(name);
    std::u32string_view const t = trim(s);
    for (auto const& info : kShapes) {
        if (equals_ascii_nocase(t, info.name))
            return info.shape;
    }
    return std::nullopt;
}

std::optional<EncloseShape> enclose_shape_from_symbol(std::string_view text)
{
    std::u32string const s = decode(text);
    std::u32string_view const t = trim(s);
    if (t.size() != 1)
        return std::nullopt;
    for (auto const& info : kShapes) {
        if (info.accepted.find(t.front()) != std::u32string_view::npos)
            return info.shape;
    }
    return std::nullopt;
}

std::string_view enclose_shape_symbol(EncloseShape shape) { return kShapes[size_t(shape)].symbol; }
std::string_view enclose_shape_name(EncloseShape shape) { return kShapes[size_t(shape)].name; }

std::optional<EncloseStyle> enclose_style_parse(std::string_view name)
{
    std::u32string const s = decode(name);
    std::u32string_view const t = trim(s);
    if (equals_ascii_nocase(t, "shrink"))
        return EncloseStyle::Shrink;
    if (equals_ascii_nocase(t, "enlarge"))
        return EncloseStyle::Enlarge;
    return std::nullopt;
}

std::string_view enclose_style_name(EncloseStyle style)
{
    return style == EncloseStyle::Enlarge ? "enlarge" : "shrink";
}

std::optional<Enclosure> Enclosure::parse(std::string_view instr)
{
    auto const over = parse_overstrike(instr);
    if (!over || over->args.size() != 2)
        return std::nullopt;
    Enclosure out;
    if (auto shape = enclose_shape_from_symbol(over->args[0])) {
        out.shape = *shape;
        out.text = over->args[1];
    } else if (auto shape = enclose_shape_from_symbol(over->args[1])) {
        out.shape = *shape;
        out.text = over->args[0];
    } else {
        return std::nullopt;
    }
    std::u32string const text = decode(out.text);
    if (trim(text).empty())
        return std::nullopt;
    size_t const close = instr.rfind(')');
    std::u32string const rest = decode(instr.substr(close + 1));
    out.style = equals_ascii_nocase(trim(rest), "\\* enlarge") ? EncloseStyle::Enlarge : EncloseStyle::Shrink;
    return out;
}

std::string Enclosure::word_instr() const
{
    std::string out = "eq \\o\\ac(";
    out += enclose_shape_symbol(shape);
    out += ',';
    for (char c : text) {
        if (c == '(' || c == ')' || c == ',' || c == ';' || c == '\\')
            out += '\\';
        out += c;
    }
    out += ')';
    return out;
}

std::string Enclosure::instr() const
{
    std::string out = word_instr();
    if (style == EncloseStyle::Enlarge)
        out += " \\* enlarge";
    return out;
}

bool fits_enclosure(std::string_view text)
{
    std::u32string const s = decode(text);
    for (char32_t c : s) {
        if (c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0xFFFC)
            return false;
    }
    auto wide = [](char32_t c) {
        static constexpr std::pair<char32_t, char32_t> kWide[] = { { 0x1100, 0x115F }, { 0x2E80, 0x303E },
            { 0x3041, 0x33FF }, { 0x3400, 0x4DBF }, { 0x4E00, 0x9FFF }, { 0xA000, 0xA4CF }, { 0xAC00, 0xD7A3 },
            { 0xF900, 0xFAFF }, { 0xFE30, 0xFE4F }, { 0xFF00, 0xFF60 }, { 0xFFE0, 0xFFE6 }, { 0x20000, 0x3FFFD } };
        for (auto const& [lo, hi] : kWide) {
            if (c >= lo && c <= hi)
                return true;
        }
        return false;
    };
    if (s.size() == 1)
        return true;
    return s.size() == 2 && !wide(s[0]) && !wide(s[1]);
}

}
