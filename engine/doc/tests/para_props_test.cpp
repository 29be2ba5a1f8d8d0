#include "engine/doc/props/para_props.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    TEST(ParaProps, OverlayReplacesCompositesWholeAndKeepsOwnRevisions)
    {
        ParaProps base;
        base.keepNext = true;
        base.tabs = std::vector { TabStop { 10 }, TabStop { 20 }, TabStop { 30 } };
        Border const line { BorderStyle::Single, 1, std::nullopt, 0 };
        base.borders = Borders { line, line, line, line, line, line };
        base.indentLeftChars = 2;
        base.numChange = NumChange { 1, "1." };
        base.fmtChange = PropChange<ParaProps> { 2, {} };

        ParaProps top;
        top.keepNext = false;
        top.tabs = std::vector<TabStop> {};
        top.borders = Borders { .top = line, .left = {}, .bottom = {}, .right = {}, .between = {}, .inside_v = {} };
        top.indentLeft = 36;
        top.fmtChange = PropChange<ParaProps> { 9, {} };
        top.numChange = NumChange { 9, "a)" };

        ParaProps out = ParaProps(base).overlaid(top);
        EXPECT_EQ(out.keepNext, false);
        ASSERT_TRUE(out.tabs);
        EXPECT_TRUE(out.tabs->empty());
        EXPECT_EQ(out.borders, top.borders);
        EXPECT_EQ(out.indentLeft, 36.0f);
        EXPECT_EQ(out.indentLeftChars, 2.0f); // point and character indents are separate fields
        EXPECT_EQ(out.fmtChange->rev, 2u);
        EXPECT_EQ(out.numChange->original, "1.");

        EXPECT_EQ(ParaProps {}.overlaid(top), top.formatting());
        ParaProps same = base;
        same.overlay(ParaProps {});
        EXPECT_EQ(same, base);

        out.cancel_char_indents(true, false, false);
        EXPECT_EQ(out.indentLeftChars, 0.0f);
    }

    TEST(ParaProps, EmptinessFormattingAndCharIndents)
    {
        ParaProps p;
        p.cancel_char_indents(false, false, false);
        EXPECT_TRUE(p.is_empty());
        p.cancel_char_indents(true, true, true);
        EXPECT_FALSE(p.is_empty());
        EXPECT_EQ(p.indentLeftChars, 0.0f);
        EXPECT_EQ(p.indentRightChars, 0.0f);
        EXPECT_EQ(p.indentFirstChars, 0.0f);

        ParaProps change_only;
        change_only.fmtChange = PropChange<ParaProps> { 0, {} };
        EXPECT_FALSE(change_only.is_empty());
        EXPECT_TRUE(change_only.formatting().is_empty());

        ParaProps empty_tabs;
        empty_tabs.tabs = std::vector<TabStop> {};
        EXPECT_FALSE(empty_tabs.is_empty());
        ParaProps zero_indent;
        zero_indent.indentLeft = 0;
        EXPECT_FALSE(zero_indent.is_empty());

        ParaProps nan;
        nan.spaceBefore = std::nanf("");
        ParaProps const copy = nan;
        EXPECT_NE(copy, nan);
    }

}
}
