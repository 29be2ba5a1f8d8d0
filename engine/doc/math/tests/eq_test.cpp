#include "engine/doc/math/eq.h"

#include <gmock/gmock.h>

using namespace vellomar::doc::eq;

TEST(EqOverstrike, Parsing)
{
    auto over = parse_overstrike("EQ \\O \\AR (a,b)");
    ASSERT_TRUE(over);
    EXPECT_EQ(over->args, (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(over->align, OverstrikeAlign::Right);

    EXPECT_EQ(parse_overstrike("  eq\\o\\al\\ac(x)")->align, OverstrikeAlign::Center);
    EXPECT_EQ(parse_overstrike("eq \\o\\al(x)")->align, OverstrikeAlign::Left);
    EXPECT_EQ(parse_overstrike("eq \\o()")->args, std::vector<std::string> { "" });
    EXPECT_EQ(parse_overstrike("eq \\o(f(x),y)")->args, (std::vector<std::string> { "fx", "y" }));
    EXPECT_EQ(parse_overstrike("eq \\o(a;b) trailing")->args, (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(parse_overstrike("eq \\o(\\s\\up8(2),a\\,b)")->args, (std::vector<std::string> { "2", "a,b" }));
    EXPECT_EQ(parse_overstrike("eq\u3000\\o\u3000(a)")->args, std::vector<std::string> { "a" });

    for (char const* bad : { "eq \\o\\xx(a)", "eq \\o(a", "eq \\o(", "eq \\o", "eq \\oa(x)", "eqn \\o(a)", "e \\o(a)",
             "eq \\x(a)", "eq \\o\\a", "eq \\o\\ac", "eq \\o x(a)", "" })
        EXPECT_FALSE(parse_overstrike(bad)) << bad;

    std::string many = "eq \\o(";
    for (int i = 1; i <= 17; ++i)
        many += std::to_string(i) + (i < 17 ? "," : ")");
    auto const sixteen = parse_overstrike(many);
    ASSERT_TRUE(sixteen);
    ASSERT_EQ(sixteen->args.size(), 16u);
    EXPECT_EQ(sixteen->args.back(), "16");
}

TEST(EqOverstrike, ArgText)
{
    EXPECT_EQ(arg_text("(a)"), "a");
    EXPECT_EQ(arg_text("\\(\\)\\,\\;\\\\"), "(),;\\");
    EXPECT_EQ(arg_text("\\s\\up8(2)"), "2");
    EXPECT_EQ(arg_text("\\s\\do -1.5 x"), " x");
    EXPECT_EQ(arg_text("a\\"), "a");
    EXPECT_EQ(arg_text("\\é"), "é");
}

TEST(EqEnclosure, Reading)
{
    auto e = Enclosure::parse("eq \\o\\ac(\u25CB,1)");
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, (Enclosure { "1", EncloseStyle::Shrink, EncloseShape::Circle }));
    e = Enclosure::parse("eq \\o\\ac(\u25CB,1) \\* ENLARGE ");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->style, EncloseStyle::Enlarge);
    e = Enclosure::parse("eq \\o\\ac(1,\u25A1)");
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, (Enclosure { "1", EncloseStyle::Shrink, EncloseShape::Square }));
    EXPECT_EQ(Enclosure::parse("eq \\o\\ac(\u2B26, x )")->text, " x ");
    EXPECT_EQ(Enclosure::parse("eq \\o\\ac(\u22BF,x)")->shape, EncloseShape::Triangle);
    EXPECT_EQ(Enclosure::parse("eq \\o\\ac(\u2B58,x)")->shape, EncloseShape::Circle);

    EXPECT_FALSE(Enclosure::parse("eq \\o\\ac(\u2606,1)")); // a star is no shape
    EXPECT_FALSE(Enclosure::parse("eq \\o\\ac(\u25CB,1,2)")); // three arguments
    EXPECT_FALSE(Enclosure::parse("eq \\o\\ac(\u25CB,  )")); // spaces only
    EXPECT_FALSE(Enclosure::parse("eq \\o\\ac(\u25CB)"));
    EXPECT_EQ(Enclosure::parse("eq \\o\\ac(\u25CB,1) \\* enlarge x")->style, EncloseStyle::Shrink);
}

TEST(EqEnclosure, WritingReadsBack)
{
    Enclosure const square { "(1)", EncloseStyle::Shrink, EncloseShape::Square };
    EXPECT_EQ(square.word_instr(), "eq \\o\\ac(\u25A1,\\(1\\))");
    EXPECT_EQ(square.instr(), square.word_instr());
    EXPECT_EQ(Enclosure::parse(square.instr())->text, "(1)");

    for (auto shape : { EncloseShape::Circle, EncloseShape::Square, EncloseShape::Triangle, EncloseShape::Diamond }) {
        for (auto style : { EncloseStyle::Shrink, EncloseStyle::Enlarge }) {
            Enclosure const e { "a,;\\b", style, shape };
            EXPECT_EQ(Enclosure::parse(e.instr()), e) << e.instr();
        }
    }
    EXPECT_EQ(
        (Enclosure { "x", EncloseStyle::Enlarge, EncloseShape::Diamond }).instr(), "eq \\o\\ac(\u25C7,x) \\* enlarge");
    EXPECT_EQ((Enclosure { "x", EncloseStyle::Shrink, EncloseShape::Triangle }).word_instr(), "eq \\o\\ac(\u25B3,x)");
}

TEST(EqEnclosure, NamesAndSymbols)
{
    EXPECT_EQ(enclose_shape_parse(" Circle "), EncloseShape::Circle);
    EXPECT_EQ(enclose_shape_parse("DIAMOND"), EncloseShape::Diamond);
    EXPECT_EQ(enclose_shape_parse("circles"), std::nullopt);
    EXPECT_EQ(enclose_style_parse("\tEnlarge\n"), EncloseStyle::Enlarge);
    EXPECT_EQ(enclose_style_parse(""), std::nullopt);
    EXPECT_EQ(enclose_style_parse("grow"), std::nullopt);
    EXPECT_EQ(enclose_shape_from_symbol(" \u3007 "), EncloseShape::Circle);
    EXPECT_EQ(enclose_shape_from_symbol("\u25FD"), EncloseShape::Square);
    EXPECT_EQ(enclose_shape_from_symbol("\u25CA"), EncloseShape::Diamond);
    EXPECT_EQ(enclose_shape_from_symbol("\u25CB\u25CB"), std::nullopt);
    EXPECT_EQ(enclose_shape_from_symbol(""), std::nullopt);
}

TEST(EqEnclosure, FitsEnclosure)
{
    struct Case {
        std::string_view text;
        bool fits;
    };
    Case const cases[] = {
        { "A", true },
        { "12", true },
        { "\u5B57", true },
        { "\u5B57\u5B57", false },
        { "\u5B57a", false },
        { "abc", false },
        { "", false },
        { "a\t", false },
        { "\t", false },
        { "\uFFFC", false },
        { "\u0085", false },
        { "\U00020000", true },
        { "a\U00020000", false },
        { "\uFF21\uFF22", false },
        { "\uFF61\uFF62", true },
    };
    for (auto const& c : cases)
        EXPECT_EQ(fits_enclosure(c.text), c.fits) << c.text;
}
