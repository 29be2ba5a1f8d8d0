#include "engine/doc/props/border.h"
#include "engine/doc/props/char_values.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    template <class E> void expect_spellings_round_trip()
    {
        for (size_t i = 0; i < variant_count<E>(); ++i) {
            auto const value = static_cast<E>(i);
            EXPECT_EQ(from_spelling<E>(spelling(value)), value) << spelling(value);
        }
    }

    TEST(CharValues, SpellingsRoundTripAndMatchExactly)
    {
        expect_spellings_round_trip<Underline>();
        expect_spellings_round_trip<Highlight>();
        expect_spellings_round_trip<VertAlign>();
        expect_spellings_round_trip<EmphasisMark>();
        expect_spellings_round_trip<CombineBrackets>();
        expect_spellings_round_trip<BorderStyle>();
        EXPECT_EQ(spelling(Highlight::Gray50), "gray50");
        EXPECT_EQ(spelling(Underline::DotDotDash), "dotDotDash");
        EXPECT_EQ(spelling(EmphasisMark::UnderDot), "underDot");
        for (std::string_view bad : { "Double", " double", "double ", "doubles", "" })
            EXPECT_EQ(from_spelling<Underline>(bad), std::nullopt) << bad;
    }

    TEST(CharValues, OoxmlReaders)
    {
        EXPECT_EQ(underline_from_ooxml("dashLongHeavy"), Underline::Dash);
        EXPECT_EQ(underline_from_ooxml("wavyDouble"), Underline::DoubleWave);
        EXPECT_EQ(underline_from_ooxml("doubleWave"), Underline::Single); // a JSON name, not OOXML
        EXPECT_EQ(underline_from_ooxml(""), Underline::Single);
        EXPECT_EQ(underline_from_ooxml("none"), Underline::None);

        EXPECT_EQ(highlight_from_ooxml("green"), Highlight::BrightGreen);
        EXPECT_EQ(highlight_from_ooxml("darkGreen"), Highlight::Green);
        EXPECT_EQ(highlight_from_ooxml("lightGray"), Highlight::Gray25);
        EXPECT_EQ(highlight_from_ooxml("brightGreen"), Highlight::None);
        EXPECT_EQ(highlight_color(Highlight::Gray25), (Rgb { 192, 192, 192 }));
        EXPECT_EQ(highlight_color(Highlight::None), std::nullopt);

        EXPECT_EQ(emphasis_from_ooxml("  underDot\n"), EmphasisMark::UnderDot);
        EXPECT_EQ(emphasis_from_ooxml("ring"), EmphasisMark::None);
        EXPECT_EQ(combine_brackets_from_ooxml("angle"), CombineBrackets::Angle);
        EXPECT_EQ(combine_brackets_from_ooxml(" angle"), std::nullopt);
    }

    TEST(Ligatures, OoxmlNamesOfAllSixteenSets)
    {
        EXPECT_EQ(Ligatures {}.ooxml(), "none");
        EXPECT_EQ((Ligatures { true, true, true, true }).ooxml(), "all");
        EXPECT_EQ((Ligatures { true, false, true, true }).ooxml(), "standardHistoricalDiscretional");
        for (int bits = 0; bits < 16; ++bits) {
            Ligatures const set { (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0 };
            EXPECT_EQ(Ligatures::from_ooxml(set.ooxml()), set) << set.ooxml();
        }
        EXPECT_EQ(Ligatures::from_ooxml("historicalDiscretional"), (Ligatures { false, false, true, true }));
        for (std::string_view bad :
            { "All", "Standard", "contextualStandard", "standard ", "standardContextualHistoricalDiscretional" })
            EXPECT_EQ(Ligatures::from_ooxml(bad), std::nullopt) << bad;
    }

    TEST(Borders, OoxmlStylesAndVisibility)
    {
        struct Case {
            std::string_view word;
            BorderStyle style;
        };
        for (auto const& [word, style] : { Case { "nil", BorderStyle::None }, Case { "none", BorderStyle::None },
                 Case { "single", BorderStyle::Single }, Case { "", BorderStyle::Single },
                 Case { "Single", BorderStyle::Single }, Case { "apples", BorderStyle::Single },
                 Case { "dashSmallGap", BorderStyle::Dashed }, Case { "dotDotDash", BorderStyle::DotDash },
                 Case { "doubleWave", BorderStyle::Wave },
                 Case { "thinThickThinMediumGap", BorderStyle::ThinThickThinMediumGap } })
            EXPECT_EQ(border_style_from_ooxml(word), style) << word;

        Border const gap_only { BorderStyle::None, 2, std::nullopt, 4 };
        Borders top;
        top.top = gap_only;
        EXPECT_FALSE(top.any_visible());
        EXPECT_TRUE(top.takes_room());
        Borders between;
        between.between = gap_only;
        EXPECT_FALSE(between.any_visible());
        EXPECT_FALSE(between.takes_room());
        Borders inside;
        inside.inside_v = gap_only;
        EXPECT_FALSE(inside.takes_room());

        Borders bottom;
        bottom.bottom = Border { BorderStyle::Single, 0, std::nullopt, 0 };
        EXPECT_FALSE(bottom.any_visible());
        EXPECT_FALSE(bottom.takes_room());
        bottom.bottom->width = 0.25f;
        EXPECT_TRUE(bottom.any_visible());
        EXPECT_TRUE(bottom.takes_room());

        Borders nan_width;
        nan_width.left = Border { BorderStyle::Single, std::nanf(""), std::nullopt, std::nanf("") };
        EXPECT_FALSE(nan_width.any_visible());
        EXPECT_FALSE(nan_width.takes_room());
        inside.inside_v = Border { BorderStyle::Double, 1, std::nullopt, 0 };
        EXPECT_TRUE(inside.any_visible());
        EXPECT_TRUE(inside.takes_room());
        EXPECT_FALSE(Borders {}.any_visible());
        EXPECT_FALSE(Borders {}.takes_room());
    }

}
}
