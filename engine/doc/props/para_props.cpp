#include "engine/doc/props/para_props.h"

#include <type_traits>

namespace vellomar::doc {

namespace {

    template <class F> constexpr bool is_revision_field(F const& f)
    {
        using M = std::remove_cvref_t<decltype(f.member)>;
        if constexpr (std::is_same_v<M, Box<NumChange> ParaProps::*>)
            return f.member == &ParaProps::numChange;
        else if constexpr (std::is_same_v<M, Box<PropChange<ParaProps>> ParaProps::*>)
            return f.member == &ParaProps::fmtChange;
        else
            return false;
    }

}

void ParaProps::overlay(ParaProps const& top)
{
    for_each_field(para_props_fields, [&](auto const& f) {
        if (is_revision_field(f))
            return;
        if (top.*f.member)
            this->*f.member = top.*f.member;
    });
}

ParaProps ParaProps::overlaid(ParaProps const& top) &&
{
    overlay(top);
    return std::move(*this);
}

ParaProps ParaProps::formatting() const
{
    ParaProps out = *this;
    out.numChange.reset();
    out.fmtChange.reset();
    return out;
}

bool ParaProps::is_empty() const { return *this == ParaProps {}; }

void ParaProps::cancel_char_indents(bool left, bool right, bool first)
{
    if (left)
        indentLeftChars = 0.0f;
    if (right)
        indentRightChars = 0.0f;
    if (first)
        indentFirstChars = 0.0f;
}

}
