#include "engine/doc/styles/style_sheet_json.h"
#include "json_test_util.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace doc::testing;

    Style style(std::string id, std::optional<std::string> based_on = std::nullopt,
        StyleKind kind = StyleKind::Paragraph, std::string name = "")
    {
        Style s;
        s.name = name.empty() ? id : name;
        s.id = std::move(id);
        s.basedOn = std::move(based_on);
        s.kind = kind;
        return s;
    }

    StyleSheet sheet_of(std::vector<Style> styles)
    {
        StyleSheet sheet = StyleSheet::empty();
        sheet.styles = std::move(styles);
        return sheet;
    }

    std::vector<std::string> ids(std::vector<Style const*> const& chain)
    {
        std::vector<std::string> out;
        for (Style const* s : chain)
            out.push_back(s->id);
        return out;
    }

    TEST(StyleSheet, DefaultIsBuiltinAndEmptyHasNothing)
    {
        EXPECT_EQ(StyleSheet {}, StyleSheet::builtin());
        EXPECT_TRUE(StyleSheet {}.get("Normal"));
        StyleSheet const empty = StyleSheet::empty();
        EXPECT_TRUE(empty.styles.empty());
        EXPECT_TRUE(empty.defaultParaPresent);
        EXPECT_EQ(empty.defaultChr, CharProps {});
        EXPECT_EQ(empty.defaultPara, ParaProps {});
        EXPECT_FALSE(empty.latentStyles);
    }

    TEST(StyleSheet, FindByIdThenByAsciiCaseFoldedName)
    {
        StyleSheet sheet = sheet_of({ style("Heading1", {}, StyleKind::Paragraph, "heading 1"),
            style("Other", {}, StyleKind::Paragraph, "Heading1"),
            style("U", {}, StyleKind::Paragraph, "Überschrift") });
        EXPECT_EQ(sheet.find("HEADING 1")->id, "Heading1");
        EXPECT_EQ(sheet.find("Heading1")->id, "Heading1"); // the id wins over the other's name
        EXPECT_EQ(sheet.find("ÜBERSCHRIFT")->id, "U"); // only the ASCII letters fold
        EXPECT_EQ(sheet.find("überschrift"), nullptr);
        EXPECT_EQ(sheet.find("Überschrift")->id, "U");
        EXPECT_EQ(sheet.find(" heading 1"), nullptr);
        EXPECT_EQ(sheet.get("heading1"), nullptr);
    }

    TEST(StyleSheet, ChainStopsAtCyclesMissingParentsAndTheLimit)
    {
        EXPECT_EQ(
            ids(sheet_of({ style("A", "B"), style("B", "A") }).chain("A")), (std::vector<std::string> { "B", "A" }));
        EXPECT_EQ(
            ids(sheet_of({ style("A", "B"), style("B", "C") }).chain("A")), (std::vector<std::string> { "B", "A" }));
        EXPECT_TRUE(sheet_of({ style("A") }).chain("Z").empty());
        EXPECT_EQ(ids(sheet_of({ style("A", "A") }).chain("A")), (std::vector<std::string> { "A" }));

        std::vector<Style> deep { style("S0", "S1") };
        for (int i = 1; i <= 40; ++i)
            deep.push_back(
                style("S" + std::to_string(i), i < 40 ? std::optional("S" + std::to_string(i + 1)) : std::nullopt));
        auto chain = ids(sheet_of(deep).chain("S0"));
        ASSERT_EQ(chain.size(), 32u);
        EXPECT_EQ(chain.front(), "S31");
        EXPECT_EQ(chain.back(), "S0");
    }

    TEST(StyleSheet, NewIdFromDisplayName)
    {
        struct Case {
            std::vector<std::string> taken;
            std::string name;
            std::string expected;
        };
        Case const cases[] = {
            { {}, "Heading 1", "Heading1" },
            { { "Heading1", "Heading11" }, "Heading 1", "Heading12" },
            { {}, "!!!", "Style" },
            { { "Style" }, "!!!", "Style1" },
            { {}, "Überschrift 2", "Überschrift2" },
            { {}, "Table ½ Ⅻ", "Table½Ⅻ" },
            { {}, "x\xff y", "xy" },
        };
        for (auto const& c : cases) {
            std::vector<Style> styles;
            for (auto const& id : c.taken)
                styles.push_back(style(id));
            EXPECT_EQ(sheet_of(styles).new_id(c.name), c.expected) << c.name;
        }
        // Every suffix up to 9999 taken: counting goes on rather than answering a used id.
        std::vector<Style> full { style("Quote") };
        for (int n = 1; n <= 9999; ++n)
            full.push_back(style("Quote" + std::to_string(n)));
        EXPECT_EQ(sheet_of(full).new_id("Quote"), "Quote10000");
    }

    TEST(StyleSheet, UpsertAndRemove)
    {
        StyleSheet sheet = sheet_of({ style("A"), style("B", "A"), style("C", "B") });
        sheet.styles[0].next = "B";
        sheet.styles[2].linked = "B";
        Style replacement = style("B", "A");
        replacement.quick = true;
        sheet.upsert(replacement);
        ASSERT_EQ(sheet.styles.size(), 3u);
        EXPECT_TRUE(sheet.styles[1].quick);
        sheet.upsert(style("D"));
        EXPECT_EQ(sheet.styles.back().id, "D");

        auto removed = sheet.remove("B");
        ASSERT_TRUE(removed);
        EXPECT_EQ(removed->id, "B");
        EXPECT_EQ(ids(sheet.chain("C")), (std::vector<std::string> { "A", "C" }));
        EXPECT_FALSE(sheet.styles[0].next);
        EXPECT_FALSE(sheet.get("C")->linked);
        EXPECT_FALSE(sheet.remove("B"));

        StyleSheet loop = sheet_of({ style("B", "C"), style("C", "B") });
        loop.remove("B");
        EXPECT_FALSE(loop.get("C")->basedOn);
        StyleSheet orphan = sheet_of({ style("B"), style("C", "B") });
        orphan.remove("B");
        EXPECT_FALSE(orphan.get("C")->basedOn);
    }

    TEST(StyleSheet, BuiltinHelpers)
    {
        CharProps bold;
        bold.bold = true;
        Style strong = builtin_char_style("Strong", "Strong", 22, bold);
        Style expected;
        expected.id = "Strong";
        expected.name = "Strong";
        expected.kind = StyleKind::Character;
        expected.basedOn = "DefaultParagraphFont";
        expected.chr = bold;
        expected.priority = 22;
        expected.quick = true;
        expected.builtin = true;
        EXPECT_EQ(strong, expected);

        TableStyleParts parts;
        parts.bandSize = 3;
        Style table = builtin_table_style("PlainTable1", "Plain Table 1", parts);
        EXPECT_EQ(table.kind, StyleKind::Table);
        EXPECT_EQ(table.basedOn, "TableNormal");
        EXPECT_EQ(table.priority, 60u);
        EXPECT_EQ(table.para.spaceAfter, 0.0f);
        EXPECT_EQ(table.para.lineSpacing, LineSpacing::multiple(1));
        EXPECT_EQ(table.table->bandSize, 1u);
        EXPECT_EQ(table.table->colBandSize, 1u);
        EXPECT_FALSE(table.quick);
        EXPECT_TRUE(table.builtin);
    }

    TEST(StyleSheet, CharStylePropsOver)
    {
        auto with = [](Style s, auto set) {
            set(s.chr);
            return s;
        };
        StyleSheet sheet = sheet_of({
            with(style("Normal"), [](CharProps& c) { c.size = 11.0f; }),
            with(style("Quote", "Normal"), [](CharProps& c) { c.italic = true; }),
            with(style("Grid", {}, StyleKind::Table), [](CharProps& c) { c.bold = true; }),
            with(style("Emph", "Grid", StyleKind::Character),
                [](CharProps& c) {
                    c.color = TextColor::of(Rgb { 1, 2, 3 });
                }),
        });
        CharProps start;
        start.font = "Aptos";
        CharProps normal = char_style_props_over(sheet, std::nullopt, std::nullopt, start);
        EXPECT_EQ(normal.size, 11.0f);
        EXPECT_EQ(normal.font, "Aptos");
        EXPECT_FALSE(normal.italic);
        EXPECT_EQ(char_style_props_over(sheet, "Missing", std::nullopt, start), normal);
        CharProps quoted = char_style_props_over(sheet, "Quote", "Emph", start);
        EXPECT_EQ(quoted.italic, true);
        EXPECT_FALSE(quoted.bold); // table styles in the chain are skipped
        EXPECT_TRUE(quoted.color);
        EXPECT_EQ(char_style_props_over(sheet, "Quote", "Nope", start),
            char_style_props_over(sheet, "Quote", std::nullopt, start));
    }

    // ---- JSON ----

    TEST(StyleSheetJson, StyleKeysAndOmissions)
    {
        EXPECT_EQ(json::to_compact(Style {}),
            R"({"id":"","name":"","kind":"paragraph","basedOn":null,"next":null,"linked":null,"para":{},"chr":{},)"
            R"("priority":null,"quick":false,"hidden":false,"builtin":false,"table":null})");
        Style flagged;
        flagged.locked = true;
        flagged.default_ = true;
        flagged.kind = StyleKind::Numbering;
        EXPECT_EQ(json::to_compact(flagged),
            R"({"id":"","name":"","kind":"numbering","basedOn":null,"next":null,"linked":null,"para":{},"chr":{},)"
            R"("priority":null,"quick":false,"hidden":false,"builtin":false,"locked":true,"default":true,"table":null})");
        StyleSheet sheet = StyleSheet::empty();
        EXPECT_EQ(
            json::to_compact(sheet), R"({"defaultChr":{},"defaultPara":{},"defaultParaPresent":true,"styles":[]})");
        sheet.latentStyles = "";
        EXPECT_EQ(json::to_compact(sheet),
            R"({"defaultChr":{},"defaultPara":{},"defaultParaPresent":true,"styles":[],"latentStyles":""})");
        EXPECT_EQ(json::from_text<StyleSheet>(json::to_compact(sheet))->latentStyles, "");
        EXPECT_EQ(json::to_compact(StyleKind::Table), "\"table\"");
        EXPECT_EQ(json::to_tree(StyleKind::Character), json::Tree("character"));
    }

    TEST(StyleSheetJson, EqualSheetsGiveEqualText)
    {
        StyleSheet a = sheet_of({ builtin_char_style("Strong", "Strong", 22, {}),
            builtin_table_style("GridTable1Light", "Grid Table 1 Light", {}) });
        StyleSheet b = a;
        EXPECT_EQ(json::to_compact(a), json::to_compact(b));
        std::swap(b.styles[0], b.styles[1]);
        EXPECT_NE(json::to_compact(a), json::to_compact(b));
        for (auto const& sheet : { a, b, StyleSheet::builtin() }) {
            for (auto const& write : { json::to_compact<StyleSheet>, json::to_pretty<StyleSheet> }) {
                auto back = json::from_text<StyleSheet>(write(sheet));
                ASSERT_TRUE(back);
                EXPECT_EQ(*back, sheet);
            }
            EXPECT_EQ(json::count(sheet), json::to_compact(sheet).size());
            EXPECT_EQ(json::from_tree<StyleSheet>(json::to_tree(sheet)), sheet);
        }
    }

    TEST(StyleSheetJson, ReadingDefaultsAndForms)
    {
        Style character;
        character.id = "x";
        character.name = "X";
        character.kind = StyleKind::Character;
        std::string const sixteen
            = R"(["x","X","character",null,null,null,{},{},null,false,false,false,false,false,null,1])";
        for (Input input : kAllInputs) {
            SCOPED_TRACE(input_name(input));
            EXPECT_EQ(read_as<StyleSheet>(input, "{}"), StyleSheet::builtin());
            EXPECT_EQ(read_as<StyleSheet>(input, "[]"), StyleSheet::builtin());
            auto no_styles = read_as<StyleSheet>(input, R"({"styles":[]})");
            ASSERT_TRUE(no_styles);
            EXPECT_TRUE(no_styles->styles.empty());
            EXPECT_EQ(no_styles->defaultChr, StyleSheet::builtin().defaultChr);
            EXPECT_TRUE(no_styles->defaultParaPresent);
            EXPECT_EQ(read_as<Style>(input, "{}"), Style {});
            EXPECT_EQ(read_as<Style>(input, R"(["x","X","character"])"), character);
            EXPECT_EQ(read_as<Style>(input, R"({"kind":{"character":null},"id":"x","name":"X","zz":[{}]})"), character);
            EXPECT_EQ(read_as<Style>(input, R"({"basedOn":null,"table":null,"priority":null})"), Style {});
            EXPECT_EQ(read_as<std::vector<Style>>(input, R"([{},["a"]])")->size(), 2u);
            EXPECT_EQ(error_of<Style>(input, R"({"kind":"Paragraph"})"),
                "unknown variant `Paragraph`, expected one of `paragraph`, `character`, `table`, `numbering`");
            EXPECT_EQ(error_of<Style>(input, R"({"quick":null})"), "invalid type: null, expected a boolean");
            EXPECT_EQ(error_of<Style>(input, R"({"priority":-1})"), "invalid value: integer `-1`, expected u32");
            EXPECT_EQ(error_of<Style>(input, R"({"priority":4294967296})"),
                "invalid value: integer `4294967296`, expected u32");
            EXPECT_EQ(error_of<Style>(input, "7"), "invalid type: integer `7`, expected struct Style");
            EXPECT_EQ(error_of<StyleSheet>(input, "null"), "invalid type: null, expected struct StyleSheet");
            EXPECT_EQ(error_of<StyleSheet>(input, R"({"styles":{}})"), "invalid type: map, expected a sequence");
            EXPECT_EQ(error_of<StyleSheet>(input, R"({"styles":[{"table":{"regions":{"x":{}}}}]})").substr(0, 19),
                "unknown variant `x`");
            EXPECT_NE(error_of<Style>(input, sixteen), "");
        }
        EXPECT_EQ(error_of<Style>(Input::Text, sixteen), "trailing characters");
        EXPECT_EQ(error_of<Style>(Input::Text, R"({"id":"a","id":"b"})"), "duplicate field `id`");
        EXPECT_EQ(error_of<StyleSheet>(Input::Text, R"({"styles":[],"styles":[]})"), "duplicate field `styles`");
    }

}
}
