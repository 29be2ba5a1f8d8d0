#include "engine/doc/styles/gallery.h"
#include "engine/doc/styles/style_sheet_json.h"
#include "tests/support/test_paths.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace vellomar::doc {
namespace {

    // The reviewed gallery: its compact text with a line break before each style, so that a
    // change shows as one line of the file.
    std::string golden_gallery()
    {
        std::ifstream in(std::string(tessarin::test_support::sourceDir()) + "/tests/data/styles/gallery.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string out = text.str();
        std::erase(out, '\n');
        return out;
    }

    std::vector<std::string> ids_of(StyleSheet const& sheet)
    {
        std::vector<std::string> out;
        for (Style const& s : sheet.styles)
            out.push_back(s.id);
        return out;
    }

    TEST(StyleGallery, MatchesTheReviewedFile)
    {
        std::string const golden = golden_gallery();
        ASSERT_FALSE(golden.empty());
        EXPECT_EQ(json::to_compact(StyleSheet::builtin()), golden);
        EXPECT_EQ(json::to_compact(build_gallery()), golden);
    }

    TEST(StyleGallery, CopiesAreEqualAndIndependent)
    {
        StyleSheet a = StyleSheet::builtin();
        StyleSheet const b = StyleSheet::builtin();
        EXPECT_EQ(a, b);
        EXPECT_EQ(StyleSheet {}, b);
        a.styles[0].chr.bold = true;
        a.defaultChr.font = "Other";
        EXPECT_NE(a, b);
        EXPECT_EQ(StyleSheet::builtin(), b);
        EXPECT_FALSE(StyleSheet::builtin().styles[0].chr.bold);
    }

    TEST(StyleGallery, ShapeOfTheSheet)
    {
        StyleSheet const& g = StyleSheet::builtin_ref();
        ASSERT_EQ(g.styles.size(), 54u);
        EXPECT_EQ(g.styles[42].id, "TableGrid");
        std::vector<Style> const tables = table_styles();
        ASSERT_EQ(tables.size(), 11u);
        EXPECT_TRUE(std::equal(tables.begin(), tables.end(), g.styles.begin() + 43));
        for (Style const& s : g.styles) {
            SCOPED_TRACE(s.id);
            EXPECT_TRUE(s.builtin);
            EXPECT_FALSE(s.locked);
            EXPECT_FALSE(s.default_);
            EXPECT_EQ(s.priority.has_value(), s.id != "TableNormal");
            EXPECT_EQ(s.id.find(' '), std::string::npos);
            EXPECT_NE(s.kind, StyleKind::Numbering);
        }
    }

    TEST(StyleGallery, TableStyles)
    {
        StyleSheet const& g = StyleSheet::builtin_ref();
        Style const* grid = g.get("TableGrid");
        ASSERT_TRUE(grid && grid->table);
        EXPECT_FALSE(grid->basedOn);
        EXPECT_FALSE(grid->table->bandSize);
        EXPECT_FALSE(grid->table->colBandSize);
        EXPECT_FALSE(grid->table->fill);
        EXPECT_FALSE(grid->table->bandFill);
        ASSERT_TRUE(grid->table->borders && grid->table->borders->inside_v);
        EXPECT_FALSE(grid->table->borders->inside_v->color);

        Style const* normal = g.get("TableNormal");
        ASSERT_TRUE(normal);
        EXPECT_TRUE(normal->hidden);
        EXPECT_FALSE(normal->table);
        EXPECT_FALSE(normal->priority);

        for (Style const& s : table_styles()) {
            if (s.id == "TableNormal")
                continue;
            SCOPED_TRACE(s.id);
            EXPECT_EQ(s.basedOn, "TableNormal");
            EXPECT_EQ(s.priority, 60u);
            EXPECT_FALSE(s.quick);
            ASSERT_TRUE(s.table);
            EXPECT_EQ(s.table->bandSize, 1u);
            EXPECT_EQ(s.table->colBandSize, 1u);
            if (s.id.starts_with("ListTable3")) {
                EXPECT_FALSE(s.table->borders->between);
                EXPECT_FALSE(s.table->borders->inside_v);
                EXPECT_TRUE(s.table->totalBorderTop);
                EXPECT_FALSE(s.table->bandFill);
                EXPECT_EQ(s.table->firstColChr, CharProps {});
            }
        }
    }

    TEST(StyleGallery, AccentNamesHoldAnEnDash)
    {
        StyleSheet const& g = StyleSheet::builtin_ref();
        Style const* blue = g.find("GRID TABLE 4 \u2013 BLUE");
        ASSERT_TRUE(blue);
        EXPECT_EQ(blue->id, "GridTable4AccentBlue");
        EXPECT_FALSE(g.find("Grid Table 4 - Blue"));
        EXPECT_EQ(g.get("ListTable3AccentPurple")->name, "List Table 3 \u2013 Purple");
    }

    TEST(StyleGallery, ReadingASheetTakesMissingKeysFromTheGallery)
    {
        auto sheet = json::from_text<StyleSheet>(R"({"styles":[]})");
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->styles.empty());
        EXPECT_EQ(sheet->defaultChr.font, "Aptos");
        EXPECT_EQ(sheet->defaultPara.lineSpacing, LineSpacing::multiple(1.15f));
        EXPECT_EQ(json::from_text<StyleSheet>("{}").value(), StyleSheet::builtin());
    }

    // The quick-format paragraph and character styles, in gallery order.
    std::vector<std::string> const quick_ids { "Normal", "NoSpacing", "Heading1", "Heading2", "Heading3", "Title",
        "Subtitle", "SubtleEmphasis", "Emphasis", "IntenseEmphasis", "Strong", "Quote", "IntenseQuote",
        "SubtleReference", "IntenseReference", "BookTitle", "ListParagraph" };

    Style sheet_style(std::string id, std::string name, StyleKind kind, bool builtin, std::optional<uint32_t> priority)
    {
        Style s;
        s.id = std::move(id);
        s.name = std::move(name);
        s.kind = kind;
        s.builtin = builtin;
        s.priority = priority;
        return s;
    }

    TEST(StyleGallery, MergeIntoAnEmptySheetAddsTheQuickStyles)
    {
        StyleSheet sheet = StyleSheet::empty();
        sheet.add_default_gallery();
        EXPECT_EQ(ids_of(sheet), quick_ids);
        // Full copies, although the character styles' base and the headings' linked styles
        // stay missing.
        EXPECT_EQ(*sheet.get("Heading1"), *StyleSheet::builtin_ref().get("Heading1"));
        EXPECT_FALSE(sheet.get("DefaultParagraphFont"));
        EXPECT_EQ(sheet.defaultChr, CharProps {});
        EXPECT_EQ(sheet.defaultPara, ParaProps {});

        StyleSheet again = sheet;
        again.add_default_gallery();
        EXPECT_EQ(again, sheet);
    }

    TEST(StyleGallery, MergeMatchesByIdOrName)
    {
        struct Case {
            char const* what;
            Style present;
            bool quick; // of the present style afterwards
            std::optional<uint32_t> priority;
            char const* blocked; // the gallery style that is not added
        };
        auto const para = StyleKind::Paragraph;
        Case const cases[] = {
            { "built-in, no priority", sheet_style("Heading1", "Heading 1", para, true, std::nullopt), true, 10u,
                "Heading1" },
            { "built-in, own priority", sheet_style("Heading1", "Heading 1", para, true, 5u), true, 5u, "Heading1" },
            { "by name in any case", sheet_style("H1", "heading 1", para, true, std::nullopt), true, 10u, "Heading1" },
            { "user style", sheet_style("Title", "My Title", para, false, std::nullopt), false, std::nullopt, "Title" },
            { "other kind", sheet_style("Title", "Title", StyleKind::Character, true, std::nullopt), false,
                std::nullopt, "Title" },
            { "gallery name as id", sheet_style("No Spacing", "Mine", para, false, std::nullopt), false, std::nullopt,
                "NoSpacing" },
            { "built-in character style", sheet_style("Strong", "Strong", StyleKind::Character, true, 50u), true, 50u,
                "Strong" },
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.what);
            StyleSheet sheet = StyleSheet::empty();
            sheet.styles.push_back(c.present);
            sheet.add_default_gallery();
            EXPECT_EQ(sheet.styles[0].id, c.present.id);
            EXPECT_EQ(sheet.styles[0].quick, c.quick);
            EXPECT_EQ(sheet.styles[0].priority, c.priority);
            EXPECT_EQ(sheet.styles[0].name, c.present.name);
            EXPECT_FALSE(sheet.get(c.blocked) && std::string(c.blocked) != c.present.id);
            EXPECT_EQ(sheet.styles.size(), quick_ids.size());
        }
    }

    TEST(StyleGallery, MergeKeepsOrderAndDefaults)
    {
        StyleSheet sheet = StyleSheet::empty();
        sheet.defaultChr.font = "Mine";
        sheet.latentStyles = "<w:latentStyles/>";
        sheet.styles.push_back(sheet_style("Zeta", "Zeta", StyleKind::Paragraph, false, std::nullopt));
        sheet.styles.push_back(sheet_style("Quote", "Quote", StyleKind::Paragraph, true, std::nullopt));
        sheet.add_default_gallery();
        EXPECT_EQ(sheet.styles[0].id, "Zeta");
        EXPECT_EQ(sheet.styles[1].id, "Quote");
        EXPECT_EQ(sheet.styles[1].priority, 29u);
        EXPECT_EQ(sheet.styles[1].para, ParaProps {}); // only the flag and the priority change
        EXPECT_EQ(sheet.styles[2].id, "Normal");
        EXPECT_EQ(sheet.defaultChr.font, "Mine");
        EXPECT_EQ(sheet.latentStyles, "<w:latentStyles/>");
        for (char const* never : { "Hyperlink", "Caption", "TableGrid", "TOC1", "FootnoteText" })
            EXPECT_FALSE(sheet.get(never)) << never;
    }

}
}
