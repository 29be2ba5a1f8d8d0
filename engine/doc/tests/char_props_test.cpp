#include "engine/doc/props/char_props.h"

#include "engine/doc/tests/effects_test_util.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using testing::glow;
    using testing::shadow;

    CharProps bold()
    {
        CharProps p;
        p.bold = true;
        return p;
    }

    TEST(CharProps, EmptinessCountsEverySetField)
    {
        EXPECT_TRUE(CharProps {}.is_empty());
        CharProps empty_text;
        empty_text.font = "";
        EXPECT_FALSE(empty_text.is_empty());
        CharProps empty_effects;
        empty_effects.text_effects = TextEffects {};
        EXPECT_FALSE(empty_effects.is_empty());
        CharProps off;
        off.bold = false;
        EXPECT_FALSE(off.is_empty());
    }

    TEST(CharProps, EqualityIsFieldByFieldWithNumericFloats)
    {
        CharProps a, b;
        a.size = 0.0f;
        b.size = -0.0f;
        EXPECT_EQ(a, b);
        a.size = std::nanf("");
        EXPECT_NE(a, a); // a NaN equals nothing, not even its own copy
        CharProps nested = bold();
        nested.fmt_change = PropChange<CharProps> { 2, bold() };
        CharProps copy = nested;
        EXPECT_EQ(copy, nested);
        copy.fmt_change->old.italic = true;
        EXPECT_NE(copy, nested);
        EXPECT_FALSE(nested.fmt_change->old.italic); // the copy was deep
    }

    TEST(CharProps, OverlayReplacesSetFieldsWholeAndMergesTextEffects)
    {
        CharProps base;
        base.bold = true;
        base.font = "Arial";
        base.east_asian_layout
            = EastAsianLayout { .id = 1, .combine = true, .combine_brackets = {}, .vert = {}, .vert_compress = {} };
        base.text_effects = TextEffects { .fill = TextFill::Solid { { 1, 2, 3 }, 0 },
            .outline = TextOutline { Rgb { 255, 0, 0 }, 1, 0 },
            .shadow = shadow(60, 1),
            .glow = glow(3),
            .reflection = {} };
        base.fmt_change = PropChange<CharProps> { 1, {} };

        CharProps top;
        top.bold = false; // a present false turns the property off
        top.east_asian_layout
            = EastAsianLayout { .id = {}, .combine = {}, .combine_brackets = {}, .vert = true, .vert_compress = {} };
        top.text_effects = TextEffects { .fill = TextFill::None {},
            .outline = TextOutline { std::nullopt, 2, 0 },
            .shadow = shadow(60, 9),
            .glow = {},
            .reflection = {} };
        top.fmt_change = PropChange<CharProps> { 5, bold() };

        CharProps out = CharProps(base).overlaid(top);
        EXPECT_EQ(out.bold, false);
        EXPECT_EQ(out.font, "Arial");
        EXPECT_EQ(out.east_asian_layout, top.east_asian_layout); // not merged
        // Merged member by member; each member taken whole (the outline's absent colour too).
        EXPECT_EQ(out.text_effects->glow, base.text_effects->glow);
        EXPECT_EQ(out.text_effects->shadow, top.text_effects->shadow);
        EXPECT_EQ(out.text_effects->fill, TextFill(TextFill::None {}));
        EXPECT_EQ(out.text_effects->outline, (TextOutline { std::nullopt, 2, 0 }));
        EXPECT_NE(out, CharProps(base).overlaid(CharProps {}));
        EXPECT_EQ(out.fmt_change->rev, 5u);

        CharProps same = base;
        same.overlay(CharProps {});
        EXPECT_EQ(same, base);
        EXPECT_EQ(CharProps {}.overlaid(base), base);
    }

    TEST(CharProps, Minus)
    {
        CharProps mine;
        mine.bold = true;
        mine.italic = true;
        mine.caps = true;
        mine.size = std::nanf("");
        mine.text_effects = TextEffects {};
        mine.fmt_change = PropChange<CharProps> { 1, {} };
        CharProps other;
        other.bold = true; // equal: removed
        other.caps = false; // different: stays
        other.size = std::nanf(""); // NaN never equal: stays
        other.text_effects = TextEffects {};
        other.fmt_change = PropChange<CharProps> { 1, {} };
        CharProps out = CharProps(mine).minus(other);
        EXPECT_FALSE(out.bold);
        EXPECT_EQ(out.italic, true);
        EXPECT_EQ(out.caps, true);
        EXPECT_TRUE(out.size);
        EXPECT_TRUE(out.text_effects);
        EXPECT_TRUE(out.fmt_change);
    }

    TEST(CharProps, ClearedFormattingUnlinkedAndShownFont)
    {
        CharProps p;
        p.style = "Emphasis";
        p.bold = true;
        p.sym_font = "Symbol";
        p.link = "#top";
        p.ins = 1;
        p.fmt_change = PropChange<CharProps> { 0, {} };

        CharProps cleared;
        cleared.sym_font = "Symbol";
        cleared.link = "#top";
        cleared.ins = 1;
        cleared.fmt_change = PropChange<CharProps> { 0, {} };
        EXPECT_EQ(p.cleared(), cleared);

        CharProps formatting;
        formatting.style = "Emphasis";
        formatting.bold = true;
        formatting.sym_font = "Symbol";
        EXPECT_EQ(p.formatting(), formatting);
        EXPECT_FALSE(CharProps(p).without_symbol().sym_font);

        CharProps link;
        link.link = "http://x";
        link.style = "Hyperlink";
        EXPECT_TRUE(link.unlinked().is_empty());
        link.style = "hyperlink";
        EXPECT_EQ(link.unlinked().style, "hyperlink");
        CharProps style_only;
        style_only.style = "Hyperlink";
        EXPECT_EQ(style_only.unlinked(), style_only);

        CharProps fonts;
        fonts.font = "Arial";
        fonts.sym_font = "   ";
        EXPECT_EQ(fonts.shown_font(), "Arial");
        fonts.sym_font = " Symbol ";
        EXPECT_EQ(fonts.shown_font(), " Symbol ");
        fonts.font.reset();
        fonts.sym_font = "\t";
        EXPECT_EQ(fonts.shown_font(), std::nullopt);
    }

}
}
