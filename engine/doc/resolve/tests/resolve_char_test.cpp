#include "engine/doc/resolve/resolve.h"

#include <gtest/gtest.h>
#include <limits>

namespace vellomar::doc {
namespace {

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

    Style style(std::string id, StyleKind kind, std::optional<std::string> based_on, CharProps chr)
    {
        Style s;
        s.id = id;
        s.name = id;
        s.kind = kind;
        s.basedOn = std::move(based_on);
        s.chr = std::move(chr);
        return s;
    }

    CharProps bold(bool on)
    {
        CharProps c;
        c.bold = on;
        return c;
    }

    TEST(ResolveChar, NothingSetAnywhere)
    {
        ResolvedChar const r = resolve_char(StyleSheet::empty(), std::nullopt, CharProps {});
        EXPECT_EQ(r.font, "Aptos");
        EXPECT_EQ(r.fontCs, "Aptos");
        EXPECT_EQ(r.size, 11.0f);
        EXPECT_EQ(r.sizeCs, 11.0f);
        EXPECT_EQ(r.scale, 100.0f);
        EXPECT_TRUE(r.color.is_auto());
        EXPECT_FALSE(r.bold || r.italic || r.boldCs || r.italicCs || r.caps || r.hidden || r.rtl || r.cs);
        EXPECT_FALSE(r.lang);
        EXPECT_FALSE(r.textEffects);
    }

    TEST(ResolveChar, GalleryLayers)
    {
        StyleSheet const& g = StyleSheet::builtin_ref();
        ResolvedChar r = resolve_char(g, std::nullopt, CharProps {});
        EXPECT_EQ(r.font, "Aptos");
        EXPECT_EQ(r.size, 12.0f);
        EXPECT_EQ(r.kern, 1.0f);
        EXPECT_EQ(r.lang, "en-US");

        r = resolve_char(g, "Heading1", CharProps {});
        EXPECT_EQ(r.font, "Aptos Display");
        EXPECT_EQ(r.fontCs, "Aptos Display");
        EXPECT_EQ(r.size, 20.0f);
        EXPECT_EQ(r.color, TextColor::of(Rgb { 0x0F, 0x47, 0x61 }));

        // The run style lies over the paragraph style, the run over both.
        CharProps run;
        run.style = "IntenseEmphasis";
        run.color = TextColor::automatic();
        r = resolve_char(g, "Heading1", run);
        EXPECT_TRUE(r.italic);
        EXPECT_TRUE(r.color.is_auto());
        EXPECT_EQ(r.size, 20.0f);

        // A table patch lies under the paragraph style.
        CharProps patch;
        patch.size = 9.0f;
        patch.bold = true;
        patch.style = "Strong";
        r = resolve_char_in(g, "Heading1", &patch, CharProps {});
        EXPECT_EQ(r.size, 20.0f);
        EXPECT_TRUE(r.bold);
        r = resolve_char_in(g, std::nullopt, &patch, CharProps {});
        EXPECT_EQ(r.size, 9.0f);

        // A run naming a paragraph style takes its character formatting; an unknown
        // style adds nothing.
        run = {};
        run.style = "Title";
        EXPECT_EQ(resolve_char(g, std::nullopt, run).size, 28.0f);
        run.style = "Nope";
        EXPECT_EQ(resolve_char(g, std::nullopt, run).size, 12.0f);
        // Table styles in a run's chain add nothing.
        run.style = "TableGrid";
        EXPECT_EQ(resolve_char(g, std::nullopt, run), resolve_char(g, std::nullopt, CharProps {}));
    }

    TEST(ResolveChar, HeadingsOfTheGallery)
    {
        struct Case {
            char const* style;
            char const* font;
            float size;
            uint32_t color;
            bool italic;
        };
        Case const cases[] = {
            { "Heading1", "Aptos Display", 20, 0x0F4761, false },
            { "Heading2", "Aptos Display", 16, 0x0F4761, false },
            { "Heading3", "Aptos", 14, 0x0F4761, false },
            { "Heading4", "Aptos", 12, 0x0F4761, true },
            { "Heading5", "Aptos", 12, 0x0F4761, false },
            { "Heading6", "Aptos", 12, 0x595959, true },
            { "Heading7", "Aptos", 12, 0x595959, false },
            { "Heading8", "Aptos", 12, 0x272727, true },
            { "Heading9", "Aptos", 12, 0x272727, false },
            { "Caption", "Aptos", 9, 0x0E2841, true },
            { "Subtitle", "Aptos", 14, 0x595959, false },
        };
        for (Case const& c : cases) {
            ResolvedChar const r = resolve_char(StyleSheet::builtin_ref(), c.style, CharProps {});
            EXPECT_EQ(r.font, c.font) << c.style;
            EXPECT_EQ(r.size, c.size) << c.style;
            EXPECT_EQ(r.color, TextColor::of(Rgb { uint8_t(c.color >> 16), uint8_t(c.color >> 8), uint8_t(c.color) }))
                << c.style;
            EXPECT_EQ(r.italic, c.italic) << c.style;
            EXPECT_EQ(r.lang, "en-US");
        }
    }

    TEST(ResolveChar, FlagsAreValuesNotToggles)
    {
        StyleSheet sheet = StyleSheet::empty();
        sheet.styles = {
            style("Normal", StyleKind::Paragraph, std::nullopt, {}),
            style("Loud", StyleKind::Character, std::nullopt, bold(true)),
            style("Quiet", StyleKind::Character, "Loud", bold(false)),
            style("LoudAgain", StyleKind::Character, "Quiet", bold(true)),
        };
        CharProps run;
        for (auto [id, want] : { std::pair("Loud", true), std::pair("Quiet", false), std::pair("LoudAgain", true) }) {
            run.style = id;
            EXPECT_EQ(resolve_char(sheet, std::nullopt, run).bold, want) << id;
        }
        run.style = "Loud";
        run.bold = true;
        EXPECT_TRUE(resolve_char(sheet, std::nullopt, run).bold);
    }

    TEST(ResolveChar, SymbolFontComesOnlyFromTheRun)
    {
        StyleSheet sheet = StyleSheet::empty();
        CharProps symbol;
        symbol.sym_font = "Wingdings";
        sheet.defaultChr.sym_font = "Symbol";
        sheet.styles = { style("Normal", StyleKind::Paragraph, std::nullopt, symbol) };
        struct Case {
            std::optional<std::string> sym;
            std::optional<std::string> font;
            std::string want;
        };
        Case const cases[] = {
            { std::nullopt, "Arial", "Arial" },
            { "  ", "Arial", "Arial" },
            { " Symbol", "Arial", " Symbol" },
            { "\u00a0", std::nullopt, "Aptos" },
            { std::nullopt, "", "" },
        };
        for (Case const& c : cases) {
            CharProps run;
            run.sym_font = c.sym;
            run.font = c.font;
            ResolvedChar const r = resolve_char(sheet, std::nullopt, run);
            EXPECT_EQ(r.font, c.want);
            EXPECT_EQ(r.fontCs, c.font.value_or("Aptos")); // the symbol font is not consulted
        }
    }

    TEST(ResolveChar, ComplexScriptFallbacks)
    {
        CharProps run;
        run.size = 14.0f;
        run.bold = true;
        run.italic = true;
        run.font = "Arial";
        ResolvedChar r = resolve_char(StyleSheet::empty(), std::nullopt, run);
        EXPECT_EQ(r.sizeCs, 14.0f);
        EXPECT_TRUE(r.boldCs);
        EXPECT_TRUE(r.italicCs);
        EXPECT_EQ(r.fontCs, "Arial");
        run.size_cs = 9.0f;
        run.bold_cs = false;
        run.font_cs = "Noto Naskh";
        r = resolve_char(StyleSheet::empty(), std::nullopt, run);
        EXPECT_EQ(r.sizeCs, 9.0f);
        EXPECT_FALSE(r.boldCs);
        EXPECT_EQ(r.fontCs, "Noto Naskh");
        run.size_cs = kNaN; // unset: falls back to the plain size
        EXPECT_EQ(resolve_char(StyleSheet::empty(), std::nullopt, run).sizeCs, 14.0f);
    }

    TEST(ResolveChar, ValuesBroughtIntoRange)
    {
        using Member = std::optional<float> CharProps::*;
        struct Case {
            Member in;
            float ResolvedChar::*out;
            float low;
            float high;
            float unset;
        };
        Case const cases[] = {
            { &CharProps::size, &ResolvedChar::size, 1, 1638, 11 },
            { &CharProps::spacing, &ResolvedChar::spacing, -100, 100, 0 },
            { &CharProps::scale, &ResolvedChar::scale, 1, 600, 100 },
            { &CharProps::position, &ResolvedChar::position, -800, 800, 0 },
            { &CharProps::kern, &ResolvedChar::kern, 0, 1638, 0 },
            { &CharProps::size_cs, &ResolvedChar::sizeCs, 1, 1638, 11 },
        };
        for (Case const& c : cases) {
            for (auto [given, want] : { std::pair(-1e9f, c.low), std::pair(1e9f, c.high), std::pair(kNaN, c.unset),
                     std::pair(std::numeric_limits<float>::infinity(), c.unset) }) {
                CharProps run;
                run.*c.in = given;
                EXPECT_EQ(resolve_char(StyleSheet::empty(), std::nullopt, run).*c.out, want) << given;
                // A NaN in a style layer counts as unset as well.
                StyleSheet sheet = StyleSheet::empty();
                CharProps layer;
                layer.*c.in = given;
                sheet.styles = { style("Normal", StyleKind::Paragraph, std::nullopt, layer) };
                EXPECT_EQ(resolve_char(sheet, std::nullopt, CharProps {}).*c.out, want) << given;
            }
        }
    }

    TEST(ResolveChar, HighlightBorderEffectsAndRevisions)
    {
        CharProps run;
        run.highlight = Highlight::None;
        EXPECT_FALSE(resolve_char(StyleSheet::empty(), std::nullopt, run).highlight);
        run.highlight = Highlight::Gray25;
        EXPECT_EQ(resolve_char(StyleSheet::empty(), std::nullopt, run).highlight, (Rgb { 0xC0, 0xC0, 0xC0 }));
        run.highlight = Highlight::DarkYellow;
        EXPECT_EQ(resolve_char(StyleSheet::empty(), std::nullopt, run).highlight, (Rgb { 0x80, 0x80, 0 }));
        run.highlight = Highlight::White;
        EXPECT_EQ(resolve_char(StyleSheet::empty(), std::nullopt, run).highlight, (Rgb { 0xFF, 0xFF, 0xFF }));

        run.border = Border { BorderStyle::None, 1, std::nullopt, 0 };
        EXPECT_FALSE(resolve_char(StyleSheet::empty(), std::nullopt, run).border);
        run.border = Border { BorderStyle::Single, 0, std::nullopt, 0 };
        EXPECT_FALSE(resolve_char(StyleSheet::empty(), std::nullopt, run).border);
        run.border = Border { BorderStyle::Single, 0.5f, std::nullopt, 0 };
        EXPECT_TRUE(resolve_char(StyleSheet::empty(), std::nullopt, run).border);

        run.text_effects = TextEffects {};
        EXPECT_FALSE(resolve_char(StyleSheet::empty(), std::nullopt, run).textEffects);
        TextEffects glow;
        glow.glow = Glow {};
        run.text_effects = glow;
        EXPECT_TRUE(resolve_char(StyleSheet::empty(), std::nullopt, run).textEffects);

        run.fmt_change = PropChange<CharProps> { 4, {} };
        run.ins = 2;
        run.link = "#top";
        ResolvedChar const r = resolve_char(StyleSheet::empty(), std::nullopt, run);
        EXPECT_EQ(r.fmt, 4u);
        EXPECT_EQ(r.ins, 2u);
        EXPECT_FALSE(r.del);
        EXPECT_EQ(r.link, "#top");
    }

    TEST(ResolvedChar, ComplexScriptView)
    {
        ResolvedChar r;
        r.font = "Aptos";
        r.size = 11;
        r.fontCs = "Times New Roman";
        r.sizeCs = 12;
        r.boldCs = true;
        r.lang = "ar";
        ResolvedChar const c = r.complex();
        EXPECT_EQ(c.font, "Times New Roman");
        EXPECT_EQ(c.size, 12.0f);
        EXPECT_TRUE(c.bold);
        EXPECT_FALSE(c.italic);
        EXPECT_EQ(c.fontCs, "Times New Roman");
        EXPECT_EQ(c.sizeCs, 12.0f);
        EXPECT_TRUE(c.boldCs);
        EXPECT_EQ(c.lang, "ar");

        for (char32_t yes : { 0x05D0, 0x0627, 0x0915, 0x0E01, 0xFB1D, 0xFEFF, 0x1E900, 0x10800, 0x10FFF })
            EXPECT_TRUE(r.uses_complex(yes)) << uint32_t(yes);
        for (char32_t no : { 0x0041, 0x0F00, 0xFB1C, 0xFE6F, 0x3042, 0x1F000, 0x058F })
            EXPECT_FALSE(r.uses_complex(no)) << uint32_t(no);
        r.cs = true;
        EXPECT_TRUE(r.uses_complex(0x41));
        r.cs = false;
        r.rtl = true;
        EXPECT_TRUE(r.uses_complex(0x41));
    }

}
}
