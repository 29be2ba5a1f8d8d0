#include "engine/doc/styles/list_kind.h"

#include "engine/doc/styles/label_walk.h"
#include "engine/doc/styles/utf8_out.h"

#include <algorithm>
#include <array>
#include <string>

namespace vellomar::doc {

namespace {

    using V = ListKind::Variant;

    constexpr std::array<std::pair<std::string_view, V>, 12> kWords { {
        { "bullet", V::Bullet },
        { "number", V::Numbered },
        { "numbered", V::Numbered },
        { "numberedParen", V::NumberedParen },
        { "outline", V::Outline },
        { "upperLetter", V::UpperLetter },
        { "lowerLetter", V::LowerLetter },
        { "lowerLetterDot", V::LowerLetterDot },
        { "lowerRoman", V::LowerRoman },
        { "legal", V::Legal },
        { "multilevel", V::Legal },
    } };

    // The format of level `index` for the numbered kinds.
    NumFormat numbered_format(V kind, size_t index)
    {
        using F = NumFormat;
        auto cycle = [index](F a, F b, F c) { return std::array<F, 3> { a, b, c }[index % 3]; };
        switch (kind) {
        case V::Numbered:
        case V::NumberedParen:
            return cycle(F::Decimal, F::LowerLetter, F::LowerRoman);
        case V::UpperLetter:
            return cycle(F::UpperLetter, F::LowerLetter, F::LowerRoman);
        case V::LowerLetter:
        case V::LowerLetterDot:
            return cycle(F::LowerLetter, F::LowerRoman, F::Decimal);
        case V::LowerRoman:
            return cycle(F::LowerRoman, F::LowerLetter, F::Decimal);
        case V::Outline: {
            constexpr std::array<F, 5> first { F::UpperRoman, F::UpperLetter, F::Decimal, F::LowerLetter,
                F::LowerRoman };
            return index < first.size() ? first[index] : F::Decimal;
        }
        default:
            return F::Decimal;
        }
    }

    Level numbered_level(V kind, size_t index)
    {
        Level level;
        std::string const k = std::to_string(index + 1);
        level.format = numbered_format(kind, index);
        if (kind == V::Legal) {
            level.text.clear();
            for (size_t i = 1; i <= index + 1; ++i)
                level.text += "%" + std::to_string(i) + ".";
            level.indent = 18.0f + 25.0f * float(index);
            level.hanging = 18.0f + 7.0f * float(index);
            return level;
        }
        bool const paren = kind == V::NumberedParen || kind == V::LowerLetter;
        level.text = "%" + k + (paren ? ")" : ".");
        level.indent = 36.0f * float(index + 1);
        return level;
    }

}

std::optional<ListKind> ListKind::parse(std::string_view text)
{
    for (auto const& [word, variant] : kWords)
        if (word == text && !word.empty())
            return ListKind { variant, 0 };
    auto chars = label_walk::characters(text, 2);
    if (chars.size() == 1 && chars[0].bytes.size() == text.size())
        return ListKind { V::BulletChar, chars[0].c };
    return std::nullopt;
}

char32_t cycle_bullet(size_t index)
{
    constexpr std::array<char32_t, 3> bullets { U'\u2022', U'\u25CB', U'\u25AA' };
    return bullets[index % 3];
}

Level bullet_level(size_t index, char32_t bullet)
{
    Level level;
    level.text.clear();
    append_utf8(level.text, bullet);
    level.format = NumFormat::Bullet;
    level.indent = 36.0f * float(index + 1);
    if (bullet == U'\u2022' || bullet == U'\u25AA' || bullet == U'\u25CB')
        level.chr.font = "Arial";
    else if (bullet >= 0x80 && bullet != U'\u2013')
        level.chr.font = "Segoe UI Symbol";
    return level;
}

std::vector<Level> levels_for(ListKind const& kind)
{
    std::vector<Level> levels;
    levels.reserve(9);
    for (size_t i = 0; i < 9; ++i) {
        if (kind.variant == V::Bullet)
            levels.push_back(bullet_level(i, cycle_bullet(i)));
        else if (kind.variant == V::BulletChar)
            levels.push_back(bullet_level(i, i == 0 ? kind.bullet : cycle_bullet(i)));
        else
            levels.push_back(numbered_level(kind.variant, i));
    }
    return levels;
}

std::vector<size_t> template_levels(std::string_view text)
{
    std::vector<size_t> out;
    label_walk::walk(
        text, [](std::string_view) {},
        [&](size_t level) {
            if (std::find(out.begin(), out.end(), level) == out.end())
                out.push_back(level);
            return true;
        });
    return out;
}

std::expected<uint32_t, DocError> Numbering::try_add_list(ListKind const& kind)
{
    return try_add_levels(std::nullopt, levels_for(kind));
}

uint32_t Numbering::add_list(ListKind const& kind) { return try_add_list(kind).value_or(0); }

std::optional<uint32_t> Numbering::find_kind(ListKind const& kind) const
{
    Level const first = levels_for(kind).front();
    for (Num const& n : nums) {
        AbstractNum const* def = abstract_of(n.id);
        if (def && !def->levels.empty() && def->levels[0].format == first.format && def->levels[0].text == first.text)
            return n.id;
    }
    return std::nullopt;
}

}
