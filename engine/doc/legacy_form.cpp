#include "engine/doc/legacy_form.h"

#include "engine/doc/styles/utf8_out.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cmath>

namespace vellomar::doc {

namespace legacy_form {

    namespace {

        // Finds the next start tag of `name` at or after `from`; answers its position and
        // length.
        std::optional<std::pair<size_t, size_t>> find_tag(std::string_view markup, std::string_view name, size_t from)
        {
            while (from < markup.size()) {
                size_t at = markup.find('<', from);
                if (at == std::string_view::npos)
                    return std::nullopt;
                size_t after = at + 1 + name.size();
                if (markup.substr(at + 1).starts_with(name) && after < markup.size()
                    && (markup[after] == ' ' || markup[after] == '/' || markup[after] == '>')) {
                    size_t close = markup.find('>', after);
                    if (close == std::string_view::npos)
                        return std::nullopt;
                    return std::pair { at, close + 1 - at };
                }
                from = at + 1;
            }
            return std::nullopt;
        }

        // Decodes one character reference body ("#65" or "#x41"); nothing when it is not an
        // allowed character.
        std::optional<char32_t> numeric_reference(std::string_view body)
        {
            if (body.size() < 2 || body[0] != '#')
                return std::nullopt;
            bool hex = body[1] == 'x';
            std::string_view digits = body.substr(hex ? 2 : 1);
            if (digits.empty())
                return std::nullopt;
            uint32_t value = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
            if (ec != std::errc() || end != digits.data() + digits.size())
                return std::nullopt;
            bool allowed = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF)
                || (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
            if (!allowed)
                return std::nullopt;
            return char32_t(value);
        }

        std::string decode(std::string_view raw)
        {
            struct Named {
                std::string_view entity;
                char c;
            };
            static constexpr Named named[]
                = { { "&lt;", '<' }, { "&gt;", '>' }, { "&amp;", '&' }, { "&quot;", '"' }, { "&apos;", '\'' } };
            std::string out;
            out.reserve(raw.size());
            size_t i = 0;
            while (i < raw.size()) {
                if (raw[i] != '&') {
                    out += raw[i++];
                    continue;
                }
                std::string_view rest = raw.substr(i);
                bool done = false;
                for (auto const& n : named) {
                    if (rest.starts_with(n.entity)) {
                        out += n.c;
                        i += n.entity.size();
                        done = true;
                        break;
                    }
                }
                if (done)
                    continue;
                if (rest.size() > 1 && rest[1] == '#') {
                    size_t semi = rest.find(';');
                    if (semi != std::string_view::npos) {
                        if (auto c = numeric_reference(rest.substr(1, semi - 1))) {
                            append_utf8(out, *c);
                            i += semi + 1;
                            continue;
                        }
                    }
                }
                out += '&';
                ++i;
            }
            return out;
        }

        std::string_view trim(std::string_view s)
        {
            size_t begin = 0;
            auto const* p = reinterpret_cast<uint8_t const*>(s.data());
            while (begin < s.size()) {
                int32_t i = int32_t(begin);
                UChar32 c;
                U8_NEXT(p, i, int32_t(s.size()), c);
                if (c < 0 || !u_isUWhiteSpace(c))
                    break;
                begin = size_t(i);
            }
            size_t end = s.size();
            while (end > begin) {
                int32_t i = int32_t(end);
                UChar32 c;
                U8_PREV(p, int32_t(begin), i, c);
                if (c < 0 || !u_isUWhiteSpace(c))
                    break;
                end = size_t(i);
            }
            return s.substr(begin, end - begin);
        }

        // "false", "off" and "0" mean no; every other value means yes.
        bool on_off(std::string_view value)
        {
            value = trim(value);
            return !(value == "false" || value == "off" || value == "0");
        }

        template <class T> std::optional<T> read_unsigned(std::optional<std::string> const& value)
        {
            if (!value)
                return std::nullopt;
            std::string_view s = trim(*value);
            if (s.starts_with('+'))
                s.remove_prefix(1);
            T out = 0;
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
            if (s.empty() || ec != std::errc() || end != s.data() + s.size())
                return std::nullopt;
            return out;
        }

        std::optional<float> read_float(std::optional<std::string> const& value)
        {
            if (!value)
                return std::nullopt;
            std::string_view s = trim(*value);
            if (s.starts_with('+'))
                s.remove_prefix(1);
            float out = 0;
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
            if (s.empty() || ec != std::errc() || end != s.data() + s.size())
                return std::nullopt;
            return out;
        }

        std::optional<std::string> value_of(std::string_view markup, std::string_view name)
        {
            auto t = tag(markup, name);
            if (!t)
                return std::nullopt;
            return attr_in(*t);
        }

    }

    std::optional<std::string_view> tag(std::string_view markup, std::string_view name)
    {
        auto found = find_tag(markup, name, 0);
        if (!found)
            return std::nullopt;
        return markup.substr(found->first, found->second);
    }

    std::vector<std::string_view> tags(std::string_view markup, std::string_view name)
    {
        std::vector<std::string_view> out;
        size_t from = 0;
        while (auto found = find_tag(markup, name, from)) {
            out.push_back(markup.substr(found->first, found->second));
            from = found->first + found->second;
        }
        return out;
    }

    std::optional<std::string_view> element(std::string_view markup, std::string_view name)
    {
        auto found = find_tag(markup, name, 0);
        if (!found)
            return std::nullopt;
        std::string_view start = markup.substr(found->first, found->second);
        if (start.ends_with("/>"))
            return start;
        size_t content = found->first + found->second;
        std::string end_tag = "</" + std::string(name) + ">";
        size_t end = markup.find(end_tag, content);
        if (end == std::string_view::npos)
            return std::nullopt;
        return markup.substr(content, end - content);
    }

    std::optional<std::string> attr_in(std::string_view start_tag)
    {
        constexpr std::string_view key = "w:val=";
        size_t at = start_tag.find(key);
        if (at == std::string_view::npos || at + key.size() >= start_tag.size())
            return std::nullopt;
        char quote = start_tag[at + key.size()];
        if (quote != '"' && quote != '\'')
            return std::nullopt;
        size_t begin = at + key.size() + 1;
        size_t end = start_tag.find(quote, begin);
        if (end == std::string_view::npos)
            return std::nullopt;
        return decode(start_tag.substr(begin, end - begin));
    }

}

std::optional<LegacyForm> LegacyForm::parse(std::string_view markup)
{
    using namespace legacy_form;
    std::string name = value_of(markup, "w:name").value_or("");
    if (auto box = element(markup, "w:checkBox")) {
        LegacyForm::CheckBox out { std::move(name), std::nullopt, false };
        if (auto checked = tag(*box, "w:checked")) {
            auto v = attr_in(*checked);
            out.checked = !v || on_off(*v);
        } else if (auto def = tag(*box, "w:default")) {
            auto v = attr_in(*def);
            out.checked = !v || on_off(*v);
        }
        auto size = read_float(value_of(*box, "w:size"));
        if (size && *size > 0 && std::isfinite(*size))
            out.size = std::min(*size / 2, max_size);
        return LegacyForm { std::move(out) };
    }
    if (auto list = element(markup, "w:ddList")) {
        LegacyForm::DropDown out { std::move(name), {}, 0 };
        for (auto entry : tags(*list, "w:listEntry")) {
            if (out.entries.size() == max_entries)
                break;
            if (auto v = attr_in(entry))
                out.entries.push_back(std::move(*v));
        }
        auto selected = read_unsigned<uint64_t>(value_of(*list, "w:result"));
        if (!selected)
            selected = read_unsigned<uint64_t>(value_of(*list, "w:default"));
        out.selected = selected && *selected < out.entries.size() ? *selected : 0;
        return LegacyForm { std::move(out) };
    }
    if (markup.find("<w:textInput") != std::string_view::npos) {
        LegacyForm::TextInput out { std::move(name), std::nullopt };
        if (auto input = element(markup, "w:textInput")) {
            auto length = read_unsigned<uint32_t>(value_of(*input, "w:maxLength"));
            if (length && *length > 0)
                out.max_length = *length;
        }
        return LegacyForm { std::move(out) };
    }
    return std::nullopt;
}

}
