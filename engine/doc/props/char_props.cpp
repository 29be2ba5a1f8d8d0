#include "engine/doc/props/char_props.h"

#include "engine/doc/white_space.h"

#include <type_traits>

namespace vellomar::doc {

namespace {

    template <class M> constexpr bool is_member(auto const& field, M CharProps::*member)
    {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field.member)>, M CharProps::*>)
            return field.member == member;
        else
            return false;
    }

}

void CharProps::overlay(CharProps const& other)
{
    for_each_field(char_props_fields, [&](auto const& f) {
        if (is_member(f, &CharProps::text_effects))
            return;
        if (other.*f.member)
            this->*f.member = other.*f.member;
    });
    if (other.text_effects) {
        if (!text_effects)
            text_effects = TextEffects {};
        text_effects->overlay(*other.text_effects);
    }
}

CharProps CharProps::overlaid(CharProps const& other) &&
{
    overlay(other);
    return std::move(*this);
}

CharProps CharProps::minus(CharProps const& other) &&
{
    for_each_field(char_props_fields, [&](auto const& f) {
        if (is_member(f, &CharProps::text_effects) || is_member(f, &CharProps::fmt_change))
            return;
        auto& mine = this->*f.member;
        auto const& theirs = other.*f.member;
        if (mine && theirs && *mine == *theirs)
            mine.reset();
    });
    return std::move(*this);
}

CharProps CharProps::cleared() const
{
    CharProps out;
    out.sym_font = sym_font;
    out.link = link;
    out.ins = ins;
    out.del = del;
    out.fmt_change = fmt_change;
    return out;
}

CharProps CharProps::formatting() const
{
    CharProps out = *this;
    out.link.reset();
    out.ins.reset();
    out.del.reset();
    out.fmt_change.reset();
    return out;
}

CharProps CharProps::without_symbol() &&
{
    sym_font.reset();
    return std::move(*this);
}

CharProps CharProps::unlinked() const
{
    CharProps out = *this;
    if (out.link) {
        out.link.reset();
        if (out.style && *out.style == "Hyperlink")
            out.style.reset();
    }
    return out;
}

std::optional<std::string_view> CharProps::shown_font() const
{
    if (sym_font && has_non_white_space(*sym_font))
        return std::string_view(*sym_font);
    if (font)
        return std::string_view(*font);
    return std::nullopt;
}

bool CharProps::is_empty() const { return *this == CharProps {}; }

}
