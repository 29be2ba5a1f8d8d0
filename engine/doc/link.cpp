#include "engine/doc/link.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>

namespace vellomar::doc::link {

namespace {

    struct CodePoint {
        UChar32 c;
        size_t len;
    };

    CodePoint next(std::string_view s, size_t pos)
    {
        auto const* p = reinterpret_cast<uint8_t const*>(s.data());
        int32_t i = int32_t(pos);
        UChar32 c;
        U8_NEXT(p, i, int32_t(s.size()), c);
        return { c, size_t(i) - pos };
    }

    bool is_white(UChar32 c) { return c >= 0 && u_isUWhiteSpace(c); }

    std::string_view trim(std::string_view s)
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
            auto const* p = reinterpret_cast<uint8_t const*>(s.data());
            int32_t i = int32_t(end);
            UChar32 c;
            U8_PREV(p, int32_t(begin), i, c);
            if (!is_white(c))
                break;
            end = size_t(i);
        }
        return s.substr(begin, end - begin);
    }

    char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

    bool equals_ignoring_ascii_case(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (ascii_lower(a[i]) != ascii_lower(b[i]))
                return false;
        return true;
    }

    bool is_switch(FieldArg const& arg) { return !arg.quoted && !arg.text.empty() && arg.text[0] == '\\'; }

    bool takes_argument(std::string_view sw)
    {
        if (sw.size() != 2)
            return false;
        char c = ascii_lower(sw[1]);
        return c == 'l' || c == 'o' || c == 't' || c == '*' || c == '#' || c == '@';
    }

    bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}

std::vector<FieldArg> field_args(std::string_view instr)
{
    std::vector<FieldArg> args;
    size_t i = 0;
    while (i < instr.size()) {
        auto cp = next(instr, i);
        if (is_white(cp.c)) {
            i += cp.len;
            continue;
        }
        FieldArg arg;
        if (instr[i] == '"') {
            arg.quoted = true;
            ++i;
            while (i < instr.size() && instr[i] != '"') {
                if (instr[i] == '\\') {
                    ++i;
                    if (i == instr.size())
                        break;
                }
                // Copies one whole character, so an escape never splits a UTF-8 sequence.
                size_t len = next(instr, i).len;
                arg.text.append(instr.substr(i, len));
                i += len;
            }
            if (i < instr.size())
                ++i; // the closing quote
        } else {
            while (i < instr.size()) {
                auto c = next(instr, i);
                if (is_white(c.c) || instr[i] == '"')
                    break;
                arg.text.append(instr.substr(i, c.len));
                i += c.len;
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

std::optional<std::string> hyperlink_target(std::string_view instr)
{
    constexpr std::string_view keyword = "HYPERLINK";
    std::string_view rest = trim(instr);
    if (rest.size() < keyword.size() || !equals_ignoring_ascii_case(rest.substr(0, keyword.size()), keyword))
        return std::nullopt;
    auto args = field_args(instr);
    if (args.empty() || args[0].quoted || !equals_ignoring_ascii_case(args[0].text, keyword))
        return std::nullopt;
    std::optional<std::string_view> address;
    std::optional<std::string_view> anchor;
    for (size_t i = 1; i < args.size(); ++i) {
        if (is_switch(args[i])) {
            if (takes_argument(args[i].text) && i + 1 < args.size() && !is_switch(args[i + 1])) {
                if (ascii_lower(args[i].text[1]) == 'l')
                    anchor = args[i + 1].text;
                ++i;
            }
            continue;
        }
        if (!address)
            address = args[i].text;
    }
    std::string_view addr = trim(address.value_or(""));
    std::string_view anch = trim(anchor.value_or(""));
    while (!anch.empty() && anch[0] == '#')
        anch.remove_prefix(1);
    if (!addr.empty() && !anch.empty())
        return std::string(addr.substr(0, addr.find('#'))) + "#" + std::string(anch);
    if (!addr.empty())
        return std::string(addr);
    if (!anch.empty())
        return "#" + std::string(anch);
    return std::nullopt;
}

bool is_safe_href(std::string_view href)
{
    std::string text;
    text.reserve(href.size());
    for (char c : href) {
        auto u = static_cast<unsigned char>(c);
        if (u > 0x20 && u != 0x7F)
            text += c;
    }
    if (text.empty())
        return false;
    if (text.size() >= 2 && (text[0] == '/' || text[0] == '\\') && (text[1] == '/' || text[1] == '\\'))
        return false;
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !is_ascii_letter(text[0]))
        return true;
    for (size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!is_ascii_letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return true; // not a scheme: a relative reference
    }
    std::string scheme;
    for (size_t i = 0; i < colon; ++i)
        scheme += ascii_lower(text[i]);
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

}
