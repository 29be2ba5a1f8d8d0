#include "engine/doc/styles/collate.h"

#include "engine/doc/styles/collate_tables.h"
#include "engine/doc/styles/utf8_out.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <limits>

namespace vellomar::doc::collate {

namespace {

    // The code point at byte `pos` of UTF-8 text and its length; U+FFFD for a malformed byte.
    std::pair<char32_t, size_t> decode(std::string_view text, size_t pos)
    {
        auto const* s = reinterpret_cast<uint8_t const*>(text.data());
        int32_t i = int32_t(pos);
        UChar32 c;
        U8_NEXT(s, i, int32_t(text.size()), c);
        return { c < 0 ? char32_t(0xFFFD) : char32_t(c), size_t(i) - pos };
    }

    tables::Fold const* find_fold(char32_t c)
    {
        for (auto const& f : tables::folds)
            if (f.letter == c)
                return &f;
        return nullptr;
    }

    // The composition of a base letter and a following mark, for the listed pairs only; 0 for
    // any other pair.
    char32_t compose(char32_t base, char32_t mark)
    {
        for (auto const& p : tables::compositions) {
            if (p.base != base)
                continue;
            size_t i = p.marks.find(mark);
            return i == std::u32string_view::npos ? 0 : p.composed[i];
        }
        return 0;
    }

    uint32_t saturating_weight(char32_t base, uint32_t step)
    {
        uint64_t w = uint64_t(base) * 16 + step;
        return w > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : uint32_t(w);
    }

    std::string upper_first(std::string_view letter)
    {
        auto [c, len] = decode(letter, 0);
        UChar src[2] = {};
        int32_t src_len = 0;
        UBool error = false;
        U16_APPEND(src, src_len, 2, UChar32(c), error);
        UChar dest[8];
        UErrorCode status = U_ZERO_ERROR;
        int32_t n = u_strToUpper(dest, 8, src, src_len, "", &status);
        std::string out;
        if (U_FAILURE(status) || error) {
            out += letter.substr(0, len);
        } else {
            for (int32_t i = 0; i < n;) {
                UChar32 u;
                U16_NEXT(dest, i, n, u);
                append_utf8(out, char32_t(u));
            }
        }
        out += letter.substr(len);
        return out;
    }

}

std::string language(std::optional<std::string_view> lang)
{
    if (!lang)
        return {};
    std::string_view tag = *lang;
    tag = tag.substr(0, tag.find_first_of("_-"));
    // Trim Unicode white space from both ends.
    size_t begin = 0;
    while (begin < tag.size()) {
        auto [c, len] = decode(tag, begin);
        if (!u_isUWhiteSpace(UChar32(c)))
            break;
        begin += len;
    }
    size_t end = tag.size();
    while (end > begin) {
        auto const* s = reinterpret_cast<uint8_t const*>(tag.data());
        int32_t i = int32_t(end);
        UChar32 c;
        U8_PREV(s, int32_t(begin), i, c);
        if (c < 0 || !u_isUWhiteSpace(c))
            break;
        end = size_t(i);
    }
    std::string out(tag.substr(begin, end - begin));
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    return out;
}

std::span<TailoredEntry const> tailoring(std::optional<std::string_view> lang)
{
    std::string subtag = language(lang);
    if (subtag.size() != 2)
        return {};
    for (auto const& t : tables::tailorings)
        if (t.subtag == subtag)
            return t.entries;
    return {};
}

std::string lower_composed(std::string_view text)
{
    icu::UnicodeString lower = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    lower.toLower(icu::Locale::getRoot());
    std::string out;
    out.reserve(text.size());
    char32_t last = 0;
    size_t last_at = 0;
    for (int32_t i = 0; i < lower.length();) {
        auto c = char32_t(lower.char32At(i));
        i = lower.moveIndex32(i, 1);
        if (char32_t composed = last != 0 ? compose(last, c) : 0) {
            out.resize(last_at);
            append_utf8(out, composed);
            last = composed;
            continue;
        }
        last_at = out.size();
        append_utf8(out, c);
        last = c;
    }
    return out;
}

std::optional<Elem> next_elem(std::string_view text, size_t pos, std::span<TailoredEntry const> tailoring)
{
    if (pos >= text.size())
        return std::nullopt;
    std::string_view rest = text.substr(pos);
    TailoredEntry const* best = nullptr;
    for (auto const& entry : tailoring) {
        if (rest.starts_with(entry.text) && (!best || entry.text.size() >= best->text.size()))
            best = &entry;
    }
    Elem elem;
    if (best) {
        elem.text = rest.substr(0, best->text.size());
        elem.primary = { saturating_weight(best->base, best->step) };
        elem.secondary = best->secondary;
        elem.tailored = true;
        elem.consumed = best->text.size();
        return elem;
    }
    auto [c, len] = decode(text, pos);
    elem.text = rest.substr(0, len);
    elem.consumed = len;
    if (auto const* fold = find_fold(c)) {
        for (char b : fold->base)
            elem.primary.push_back(uint32_t(uint8_t(b)) * 16);
        elem.secondary = fold->accent;
    } else if (c >= 0x300 && c <= 0x36F) {
        elem.secondary = uint16_t(c - 736);
    } else {
        elem.primary = { uint32_t(c) * 16 };
    }
    return elem;
}

SortKey sort_key(std::string_view text, std::optional<std::string_view> lang)
{
    SortKey key;
    key.text = lower_composed(text);
    auto table = tailoring(lang);
    size_t pos = 0;
    while (auto elem = next_elem(key.text, pos, table)) {
        if (!elem->primary.empty()) {
            for (size_t i = 0; i < elem->primary.size(); ++i) {
                key.primary.push_back(elem->primary[i]);
                key.secondary.push_back(i == 0 ? elem->secondary : 0);
            }
        } else if (!key.secondary.empty()) {
            uint32_t sum = uint32_t(key.secondary.back()) + elem->secondary;
            key.secondary.back() = uint16_t(std::min<uint32_t>(sum, std::numeric_limits<uint16_t>::max()));
        }
        pos += std::max<size_t>(elem->consumed, 1);
    }
    return key;
}

std::optional<std::string> heading_letter(std::string_view text, std::optional<std::string_view> lang)
{
    size_t start = 0;
    while (start < text.size()) {
        auto [c, len] = decode(text, start);
        if (!u_isUWhiteSpace(UChar32(c)))
            break;
        start += len;
    }
    std::string composed = lower_composed(text.substr(start));
    auto elem = next_elem(composed, 0, tailoring(lang));
    if (!elem)
        return std::nullopt;
    std::string_view letter = elem->text;
    if (!elem->tailored && elem->secondary != 0) {
        auto [c, len] = decode(elem->text, 0);
        if (auto const* fold = find_fold(c))
            letter = fold->base.substr(0, 1);
    }
    return upper_first(letter);
}

}
