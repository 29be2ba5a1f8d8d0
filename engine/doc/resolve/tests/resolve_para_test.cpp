#include "engine/doc/resolve/resolve.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace vellomar::doc {
namespace {

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

    Style para_style(std::string id, std::optional<std::string> based_on, ParaProps para = {}, CharProps chr = {})
    {
        Style s;
        s.id = id;
        s.name = id;
        s.basedOn = std::move(based_on);
        s.para = std::move(para);
        s.chr = std::move(chr);
        return s;
    }

    TabStop tab(float pos, TabAlign align = TabAlign::Left) { return TabStop { pos, align, TabLeader::None }; }

    std::vector<float> positions(std::vector<TabStop> const& tabs)
    {
        std::vector<float> out;
        for (TabStop const& t : tabs)
            out.push_back(t.pos);
        return out;
    }

    TEST(ResolvePara, NormalOfTheGallery)
    {
        ResolvedPara const r = resolve_para(StyleSheet::builtin_ref(), ParaProps {});
        EXPECT_EQ(r.style, "Normal");
        EXPECT_EQ(r.spaceAfter, 8.0f);
        EXPECT_EQ(r.spaceBefore, 0.0f);
        EXPECT_EQ(r.lineSpacing, LineSpacing::multiple(1.15f));
        EXPECT_TRUE(r.widowControl);
        EXPECT_TRUE(r.adjustRightIndent);
        EXPECT_TRUE(r.kinsoku && r.wordWrap && r.overflowPunct && r.autoSpaceDe && r.autoSpaceDn && r.snapToGrid);
        EXPECT_FALSE(r.outlineLevel);
        EXPECT_TRUE(r.tabs.empty());
    }

    TEST(ResolvePara, Layers)
    {
        StyleSheet const& g = StyleSheet::builtin_ref();
        ParaProps heading;
        heading.style = "Heading2";
        ResolvedPara r = resolve_para(g, heading);
        EXPECT_EQ(r.style, "Heading2");
        EXPECT_EQ(r.spaceBefore, 8.0f);
        EXPECT_EQ(r.spaceAfter, 4.0f);
        EXPECT_TRUE(r.keepNext);
        EXPECT_EQ(r.outlineLevel, 1);
        EXPECT_EQ(r.lineSpacing, LineSpacing::multiple(1.15f)); // from the defaults

        // A style id that no style has: formatting from Normal, the id kept.
        ParaProps missing;
        missing.style = "Nope";
        missing.spaceAfter = 3.0f;
        r = resolve_para(g, missing);
        EXPECT_EQ(r.style, "Nope");
        EXPECT_EQ(r.spaceAfter, 3.0f);

        // A table patch lies under the paragraph style, over the defaults.
        ParaProps patch;
        patch.spaceAfter = 0.0f;
        patch.align = Align::Center;
        patch.style = "Heading1"; // ignored
        r = resolve_para_in(g, heading, &patch);
        EXPECT_EQ(r.spaceAfter, 4.0f); // the heading wins
        EXPECT_EQ(r.align, Align::Center);
        EXPECT_EQ(r.style, "Heading2");
        EXPECT_EQ(r.spaceBefore, 8.0f);

        // TOC Heading rests on Heading 1 and ends its outline level.
        ParaProps toc;
        toc.style = "TOCHeading";
        r = resolve_para(g, toc);
        EXPECT_EQ(r.spaceBefore, 12.0f);
        EXPECT_FALSE(r.outlineLevel);
        EXPECT_TRUE(r.keepNext);
    }

    TEST(ResolvePara, SheetWithoutNormalUsesTheDefaults)
    {
        StyleSheet sheet = StyleSheet::builtin();
        sheet.styles.clear();
        ParaProps p;
        p.indentLeft = 10.0f;
        ResolvedPara const r = resolve_para(sheet, p);
        EXPECT_EQ(r.style, "Normal");
        EXPECT_EQ(r.spaceAfter, 8.0f);
        EXPECT_EQ(r.indentLeft, 10.0f);
    }

    TEST(ResolvePara, CharacterStylesInAParagraphChainAddNothing)
    {
        StyleSheet sheet = StyleSheet::builtin();
        ParaProps bold_para;
        bold_para.spaceBefore = 30.0f;
        Style chr = para_style("CharBase", "Normal", bold_para);
        chr.kind = StyleKind::Character;
        chr.chr.bold = true;
        sheet.styles.push_back(chr);
        sheet.styles.push_back(para_style("OnChar", "CharBase"));
        ParaProps p;
        p.style = "OnChar";
        EXPECT_EQ(resolve_para(sheet, p).spaceBefore, 0.0f);
        EXPECT_FALSE(resolve_char(sheet, "OnChar", CharProps {}).bold);
    }

    TEST(ResolvePara, TabStopsMergeAlongTheChain)
    {
        StyleSheet sheet = StyleSheet::empty();
        ParaProps normal;
        normal.tabs = std::vector { tab(36), tab(72) };
        ParaProps heading;
        heading.tabs = std::vector { tab(36.3f, TabAlign::Clear), tab(100) };
        sheet.styles = { para_style("Normal", std::nullopt, normal), para_style("Heading", "Normal", heading) };

        struct Case {
            char const* what;
            std::optional<std::vector<TabStop>> own;
            std::vector<float> want;
        };
        Case const cases[] = {
            { "styles only", std::nullopt, { 72, 100 } },
            { "own stop replaces a near one", std::vector { tab(99.6f, TabAlign::Right) }, { 72, 99.6f } },
            { "half a point away is kept", std::vector { tab(72.5f) }, { 72, 72.5f, 100 } },
            { "own clear stop", std::vector { tab(72, TabAlign::Clear) }, { 100 } },
            { "not finite dropped, rest sorted", std::vector { tab(kNaN), tab(50), tab(-0.0f), tab(0.0f) },
                { -0.0f, 0, 50, 72, 100 } },
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.what);
            ParaProps p;
            p.style = "Heading";
            p.tabs = c.own;
            ResolvedPara const r = resolve_para(sheet, p);
            EXPECT_EQ(positions(r.tabs), c.want);
            for (TabStop const& t : r.tabs)
                EXPECT_NE(t.align, TabAlign::Clear);
        }
        // Total order: -0 sorts before +0.
        ParaProps zeros;
        zeros.tabs = std::vector { tab(0.0f), tab(-0.0f) };
        auto const r = resolve_para(StyleSheet::empty(), zeros);
        ASSERT_EQ(r.tabs.size(), 2u);
        EXPECT_TRUE(std::signbit(r.tabs[0].pos));
        // Equal positions keep their order.
        ParaProps same;
        same.tabs = std::vector { tab(10, TabAlign::Right), tab(10, TabAlign::Center) };
        EXPECT_EQ(resolve_para(StyleSheet::empty(), same).tabs[0].align, TabAlign::Right);
    }

    TEST(ResolvePara, ValuesBroughtIntoRange)
    {
        struct Case {
            char const* what;
            ParaProps in;
            std::function<void(ResolvedPara const&)> check;
        };
        auto props = [](auto set) {
            ParaProps p;
            set(p);
            return p;
        };
        std::vector<Case> const cases {
            { "auto space before", props([](ParaProps& p) {
                 p.spaceBeforeAuto = true;
                 p.spaceBefore = 6.0f;
             }),
                [](ResolvedPara const& r) {
                    EXPECT_EQ(r.spaceBefore, 14.0f);
                    EXPECT_TRUE(r.beforeAuto);
                } },
            { "multiple 200", props([](ParaProps& p) { p.lineSpacing = LineSpacing::multiple(200); }),
                [](ResolvedPara const& r) { EXPECT_EQ(r.lineSpacing, LineSpacing::multiple(132)); } },
            { "multiple tiny", props([](ParaProps& p) { p.lineSpacing = LineSpacing::multiple(0.001f); }),
                [](ResolvedPara const& r) { EXPECT_EQ(r.lineSpacing, LineSpacing::multiple(0.06f)); } },
            { "exactly 0.1", props([](ParaProps& p) { p.lineSpacing = LineSpacing::exactly(0.1f); }),
                [](ResolvedPara const& r) { EXPECT_EQ(r.lineSpacing, LineSpacing::exactly(0.7f)); } },
            { "exactly NaN", props([](ParaProps& p) { p.lineSpacing = LineSpacing::exactly(kNaN); }),
                [](ResolvedPara const& r) { EXPECT_EQ(r.lineSpacing, LineSpacing::exactly(12)); } },
            { "at least -5", props([](ParaProps& p) { p.lineSpacing = LineSpacing::at_least(-5); }),
                [](ResolvedPara const& r) { EXPECT_EQ(r.lineSpacing, LineSpacing::at_least(0)); } },
            { "at least infinite", props([](ParaProps& p) {
                 p.lineSpacing = LineSpacing::at_least(std::numeric_limits<float>::infinity());
             }),
                [](ResolvedPara const& r) { EXPECT_EQ(r.lineSpacing, LineSpacing::at_least(0)); } },
            { "outline level 9", props([](ParaProps& p) { p.outlineLevel = 9; }),
                [](ResolvedPara const& r) { EXPECT_FALSE(r.outlineLevel); } },
            { "list 0", props([](ParaProps& p) {
                 p.numbering = NumRef { 0, 2 };
             }),
                [](ResolvedPara const& r) { EXPECT_FALSE(r.numbering); } },
            { "list 3", props([](ParaProps& p) {
                 p.numbering = NumRef { 3, 2 };
             }),
                [](ResolvedPara const& r) {
                    EXPECT_EQ(r.numbering, (NumRef { 3, 2 }));
                } },
            { "drop cap 12", props([](ParaProps& p) { p.dropCap = 12; }),
                [](ResolvedPara const& r) { EXPECT_EQ(r.dropCap, 10); } },
            { "indents", props([](ParaProps& p) {
                 p.indentLeft = 5000.0f;
                 p.indentFirst = -5000.0f;
                 p.spaceAfter = -4.0f;
                 p.dropCapDistance = 9999.0f;
             }),
                [](ResolvedPara const& r) {
                    EXPECT_EQ(r.indentLeft, 1584.0f);
                    EXPECT_EQ(r.indentFirst, -1584.0f);
                    EXPECT_EQ(r.spaceAfter, 0.0f);
                    EXPECT_EQ(r.dropCapDistance, 1584.0f);
                } },
            { "blank drop cap font", props([](ParaProps& p) { p.dropCapFont = " \u3000"; }),
                [](ResolvedPara const& r) { EXPECT_FALSE(r.dropCapFont); } },
            { "drop cap font kept untrimmed", props([](ParaProps& p) { p.dropCapFont = " Serif"; }),
                [](ResolvedPara const& r) { EXPECT_EQ(r.dropCapFont, " Serif"); } },
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.what);
            c.check(resolve_para(StyleSheet::empty(), c.in));
        }
    }

    // A NaN in any clamped field of any layer resolves as if the field were unset.
    TEST(ResolvePara, NotFiniteValuesCountAsUnset)
    {
        using Member = std::optional<float> ParaProps::*;
        std::pair<Member, float ResolvedPara::*> const fields[] = {
            { &ParaProps::indentLeft, &ResolvedPara::indentLeft },
            { &ParaProps::indentRight, &ResolvedPara::indentRight },
            { &ParaProps::indentFirst, &ResolvedPara::indentFirst },
            { &ParaProps::spaceBefore, &ResolvedPara::spaceBefore },
            { &ParaProps::spaceAfter, &ResolvedPara::spaceAfter },
            { &ParaProps::dropCapDistance, &ResolvedPara::dropCapDistance },
        };
        for (float bad : { kNaN, std::numeric_limits<float>::infinity() }) {
            for (auto [in, out] : fields) {
                ParaProps p;
                p.*in = bad;
                ResolvedPara const r = resolve_para(StyleSheet::empty(), p);
                EXPECT_EQ(r.*out, 0.0f);
                // In a style layer too: the layer's value replaces the inherited one.
                StyleSheet sheet = StyleSheet::empty();
                ParaProps style_para;
                style_para.*in = bad;
                sheet.defaultPara.*in = 7.0f;
                sheet.styles = { para_style("Normal", std::nullopt, style_para) };
                EXPECT_EQ(resolve_para(sheet, ParaProps {}).*out, 0.0f);
            }
            ParaProps chars;
            chars.indentLeftChars = bad;
            chars.indentLeft = 9.0f;
            ResolvedPara const r = resolve_para(StyleSheet::empty(), chars);
            EXPECT_EQ(r.indentChars[0], 0.0f);
            EXPECT_EQ(r.indentLeft, 9.0f);
        }
    }

    TEST(ResolvePara, BordersAndPadding)
    {
        Border const none_with_room { BorderStyle::None, 0.5f, std::nullopt, 4 };
        Border const line { BorderStyle::Single, 0.5f, std::nullopt, 4 };
        Border const zero_width { BorderStyle::Single, 0, std::nullopt, 3 };
        auto resolve_with = [](Borders b) {
            ParaProps p;
            p.borders = b;
            return resolve_para(StyleSheet::empty(), p);
        };
        Borders b;
        b.left = none_with_room;
        ResolvedPara r = resolve_with(b);
        EXPECT_FALSE(r.borders);
        EXPECT_EQ(r.padding, (std::array<float, 4> { 0, 4, 0, 0 }));

        b.left = line;
        r = resolve_with(b);
        ASSERT_TRUE(r.borders);
        EXPECT_EQ(r.borders->left, line);
        EXPECT_EQ(r.padding, (std::array<float, 4> {}));

        b.left.reset();
        b.bottom = zero_width;
        b.between = line; // drawn, so the box is kept; no padding of its own
        b.top = Border { BorderStyle::None, 0, std::nullopt, 5000 };
        r = resolve_with(b);
        ASSERT_TRUE(r.borders);
        EXPECT_EQ(r.borders->bottom, zero_width);
        EXPECT_EQ(r.padding, (std::array<float, 4> { 1584, 0, 3, 0 }));

        b = {};
        b.right = Border { BorderStyle::None, 0, std::nullopt, kNaN };
        EXPECT_EQ(resolve_with(b).padding, (std::array<float, 4> {}));
    }

    TEST(ResolvePara, TextFrame)
    {
        auto frame = [](std::optional<float> w, std::optional<float> h) {
            TextFrame f;
            f.w = w;
            f.h = h;
            f.wrap = "around";
            return f;
        };
        ParaProps p;
        p.frame = frame(0.0f, 0.0f);
        EXPECT_FALSE(resolve_para(StyleSheet::empty(), p).frame);
        p.frame = frame(0.0f, 50.0f);
        auto r = resolve_para(StyleSheet::empty(), p);
        ASSERT_TRUE(r.frame);
        EXPECT_FALSE(r.frame->w);
        EXPECT_EQ(r.frame->h, 50.0f);
        EXPECT_EQ(r.frame->wrap, "around");
        p.frame = frame(std::nullopt, std::nullopt);
        EXPECT_TRUE(resolve_para(StyleSheet::empty(), p).frame);
        p.dropCap = 3;
        EXPECT_FALSE(resolve_para(StyleSheet::empty(), p).frame);
        p.dropCap = 0;
        EXPECT_TRUE(resolve_para(StyleSheet::empty(), p).frame);
    }

    TEST(ResolvePara, CharacterUnits)
    {
        StyleSheet sheet = StyleSheet::empty(); // size 11 when nothing sets it
        ParaProps p;
        p.indentLeftChars = 2.0f;
        p.indentRight = 7.0f;
        ResolvedPara r = resolve_para(sheet, p);
        EXPECT_EQ(r.indentLeft, 22.0f);
        EXPECT_EQ(r.indentRight, 7.0f);
        EXPECT_EQ(r.indentChars, (std::array<float, 3> { 2, 0, 0 }));
        r.set_char_unit(20);
        EXPECT_EQ(r.indentLeft, 40.0f);
        EXPECT_EQ(r.indentRight, 7.0f);
        r.set_char_unit(kNaN);
        EXPECT_EQ(r.indentLeft, 24.0f);
        r.set_char_unit(0);
        EXPECT_EQ(r.indentLeft, 2.0f);
        p.indentLeftChars = 1000.0f;
        EXPECT_EQ(resolve_para(sheet, p).indentLeft, 1584.0f);

        // The unit is the size the paragraph style gives a run: Heading 1 is 20 points.
        ParaProps h;
        h.style = "Heading1";
        h.indentFirstChars = -1.5f;
        EXPECT_EQ(resolve_para(StyleSheet::builtin_ref(), h).indentFirst, -30.0f);
    }

    TEST(ResolvePara, IndentsOverList)
    {
        ParaProps list;
        list.numbering = NumRef { 0, 0 };
        ParaProps left;
        left.indentLeft = 10.0f;
        ParaProps first_chars;
        first_chars.indentFirstChars = 1.0f;
        ParaProps zero_chars;
        zero_chars.indentLeftChars = 0.0f;
        StyleSheet sheet = StyleSheet::empty();
        sheet.styles = {
            para_style("Normal", std::nullopt, left),
            para_style("List", "Normal", list),
            para_style("Sub", "List", left),
            para_style("SubChars", "List", first_chars),
            para_style("SubZero", "List", zero_chars),
        };
        EXPECT_EQ(indents_over_list(sheet, "Sub"), std::pair(true, false));
        EXPECT_EQ(indents_over_list(sheet, "List"), std::pair(false, false));
        EXPECT_EQ(indents_over_list(sheet, "SubChars"), std::pair(false, true));
        EXPECT_EQ(indents_over_list(sheet, "SubZero"), std::pair(false, false));
        EXPECT_EQ(indents_over_list(sheet, "Normal"), std::pair(false, false));
        EXPECT_EQ(indents_over_list(sheet, "Missing"), std::pair(false, false));
    }

    TEST(ResolvePara, StylePropsStartFromTheDefaults)
    {
        auto const [para, chr] = para_style_props(StyleSheet::builtin_ref(), "Title");
        EXPECT_EQ(para.spaceAfter, 4.0f);
        EXPECT_EQ(para.widowControl, true);
        EXPECT_FALSE(para.style);
        EXPECT_EQ(chr.size, 28.0f);
        EXPECT_EQ(chr.lang, "en-US");
    }

}
}
