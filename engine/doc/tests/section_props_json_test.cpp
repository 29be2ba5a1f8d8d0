#include "engine/doc/section/section_json.h"

#include "engine/doc/tests/json_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using testing::Input;
    using testing::input_name;
    using testing::kAllInputs;
    using testing::read_as;

    constexpr char const* kDefaultCompact
        = R"({"start":"nextPage","pageW":612.0,"pageH":792.0,"landscape":false,"marginTop":72.0,)"
          R"("marginBottom":72.0,"marginLeft":72.0,"marginRight":72.0,"header":36.0,"footer":36.0,"gutter":0.0,)"
          R"("columns":{"count":1,"space":36.0,"separator":false,"widths":[]},)"
          R"("headers":{"default":null,"first":null,"even":null},"footers":{"default":null,"first":null,"even":null},)"
          R"("titlePage":false,"pageNumStart":null,"pageNumFormat":"decimal","chapterStyle":null,"chapterSep":null,)"
          R"("lineNumbers":null,"valign":"top","pageBorders":null,"rtl":false,"docGrid":null,"paperSrcFirst":null,)"
          R"("paperSrcOther":null,"noEndnote":null,"footnoteColumns":null})";

    // A section with every field away from its default.
    SectionProps rich()
    {
        SectionProps s;
        s.start = SectionStart::Continuous;
        s.page_w = 792;
        s.page_h = 612;
        s.landscape = true;
        s.margin_top = 54.5f;
        s.header_gap = 6;
        s.footer_gap = 4;
        s.gutter = 18;
        s.columns = { 2, 24, true, { { 200, 20 }, { 100, 0 } } };
        s.headers = { 3, 4, std::nullopt };
        s.footers = { std::nullopt, std::nullopt, 5 };
        s.title_page = true;
        s.page_num_start = 7;
        s.page_num_format = NumFormat::UpperRoman;
        s.chapter_style = 1;
        s.chapter_sep = ChapterSep::EmDash;
        s.page_num_set = true;
        s.line_numbers = LineNumbering { 5, 0, 12, LineNumberRestart::Section };
        s.valign = PageVAlign::Justify;
        s.form_prot = false;
        Borders borders;
        borders.top = Border { BorderStyle::Double, 1.5f, Rgb { 255, 0, 0 }, 24 };
        s.page_borders = borders;
        s.rtl = true;
        s.text_direction = TextDirection::Down;
        s.text_direction_set = true;
        SectionProps before;
        before.page_w = 595;
        s.fmt_change = PropChange<SectionProps> { 2, before };
        s.doc_grid = DocGrid { DocGridType::LinesAndChars, 15.6f, -4096 };
        s.footnote_pr.num_start = 5;
        s.endnote_pr = { NotePos::SectEnd, NumFormat::LowerLetter, 1, NoteRestart::EachSect };
        s.paper_src_first = 65535;
        s.paper_src_other = 0;
        s.no_endnote = true;
        s.footnote_columns = 2;
        s.balance_columns = false;
        return s;
    }

    TEST(SectionPropsJson, DefaultRecordWritesItsTwentyEightKeys)
    {
        SectionProps const d;
        EXPECT_EQ(json::to_compact(d), kDefaultCompact);
        EXPECT_EQ(json::count(d), std::string_view(kDefaultCompact).size());
        EXPECT_EQ(json::to_tree(d).size(), 28u);
        EXPECT_EQ(json::tree_to_compact(json::to_tree(d)), json::tree_to_compact(*json::parse_tree(kDefaultCompact)));
        for (auto input : kAllInputs) {
            for (auto text : { "{}", "[]", R"({"page_w":5,"PageW":{"x":[1]}})" }) {
                auto r = read_as<SectionProps>(input, text);
                ASSERT_TRUE(r) << text << " via " << input_name(input) << ": " << r.error().message();
                EXPECT_EQ(*r, d) << text;
            }
        }
    }

    TEST(SectionPropsJson, RichRecordRoundTripsThroughEveryForm)
    {
        SectionProps const s = rich();
        for (auto const& text : { json::to_compact(s), json::to_pretty(s), json::tree_to_compact(json::to_tree(s)) }) {
            for (auto input : kAllInputs) {
                auto back = read_as<SectionProps>(input, text);
                ASSERT_TRUE(back) << input_name(input) << ": " << back.error().message();
                EXPECT_EQ(*back, s) << input_name(input);
            }
        }
        EXPECT_EQ(json::count(s), json::to_compact(s).size());
    }

    TEST(SectionPropsJson, PrettyFormOfARichSection)
    {
        EXPECT_EQ(json::to_pretty(rich()), R"({
  "start": "continuous",
  "pageW": 792.0,
  "pageH": 612.0,
  "landscape": true,
  "marginTop": 54.5,
  "marginBottom": 72.0,
  "marginLeft": 72.0,
  "marginRight": 72.0,
  "header": 36.0,
  "footer": 36.0,
  "headerGap": 6.0,
  "footerGap": 4.0,
  "gutter": 18.0,
  "columns": {
    "count": 2,
    "space": 24.0,
    "separator": true,
    "widths": [
      [
        200.0,
        20.0
      ],
      [
        100.0,
        0.0
      ]
    ]
  },
  "headers": {
    "default": 3,
    "first": 4,
    "even": null
  },
  "footers": {
    "default": null,
    "first": null,
    "even": 5
  },
  "titlePage": true,
  "pageNumStart": 7,
  "pageNumFormat": "upperRoman",
  "chapterStyle": 1,
  "chapterSep": "emDash",
  "pageNumSet": true,
  "lineNumbers": {
    "countBy": 5,
    "start": 0,
    "distance": 12.0,
    "restart": "section"
  },
  "valign": "justify",
  "formProt": false,
  "pageBorders": {
    "top": {
      "style": "double",
      "width": 1.5,
      "color": [
        255,
        0,
        0
      ],
      "space": 24.0
    },
    "left": null,
    "bottom": null,
    "right": null,
    "between": null,
    "inside_v": null
  },
  "rtl": true,
  "textDirection": "down",
  "textDirectionSet": true,
  "fmtChange": {
    "rev": 2,
    "old": {
      "start": "nextPage",
      "pageW": 595.0,
      "pageH": 792.0,
      "landscape": false,
      "marginTop": 72.0,
      "marginBottom": 72.0,
      "marginLeft": 72.0,
      "marginRight": 72.0,
      "header": 36.0,
      "footer": 36.0,
      "gutter": 0.0,
      "columns": {
        "count": 1,
        "space": 36.0,
        "separator": false,
        "widths": []
      },
      "headers": {
        "default": null,
        "first": null,
        "even": null
      },
      "footers": {
        "default": null,
        "first": null,
        "even": null
      },
      "titlePage": false,
      "pageNumStart": null,
      "pageNumFormat": "decimal",
      "chapterStyle": null,
      "chapterSep": null,
      "lineNumbers": null,
      "valign": "top",
      "pageBorders": null,
      "rtl": false,
      "docGrid": null,
      "paperSrcFirst": null,
      "paperSrcOther": null,
      "noEndnote": null,
      "footnoteColumns": null
    }
  },
  "docGrid": {
    "type": "linesAndChars",
    "linePitch": 15.6,
    "charSpace": -4096
  },
  "footnotePr": {
    "numStart": 5
  },
  "endnotePr": {
    "pos": "sectEnd",
    "numFmt": "lowerLetter",
    "numStart": 1,
    "numRestart": "eachSect"
  },
  "paperSrcFirst": 65535,
  "paperSrcOther": 0,
  "noEndnote": true,
  "footnoteColumns": 2,
  "balanceColumns": false
})");
    }

    // Which optional keys are written for a change to the default record.
    TEST(SectionPropsJson, OmissionRules)
    {
        struct Case {
            char const* what;
            void (*change)(SectionProps&);
            char const* present; // a key that must now be written, or ""
            char const* absent; // a key that must still be left out, or ""
        };
        Case const cases[] = {
            { "gap 0", [](SectionProps& s) { s.header_gap = 0; }, "", "\"headerGap\"" },
            { "gap -0", [](SectionProps& s) { s.header_gap = -0.0f; }, "", "\"headerGap\"" },
            { "gap 0.5", [](SectionProps& s) { s.header_gap = 0.5f; }, "\"headerGap\":0.5", "\"footerGap\"" },
            { "footer gap", [](SectionProps& s) { s.footer_gap = 3; }, "\"footerGap\":3.0", "\"headerGap\"" },
            { "page num set", [](SectionProps& s) { s.page_num_set = true; }, "\"pageNumSet\":true", "" },
            { "form prot false", [](SectionProps& s) { s.form_prot = false; }, "\"formProt\":false", "" },
            { "balance", [](SectionProps& s) { s.balance_columns = true; }, "\"balanceColumns\":true", "" },
            { "horizontal set", [](SectionProps& s) { s.text_direction_set = true; }, "\"textDirectionSet\":true",
                "\"textDirection\"" },
            { "up", [](SectionProps& s) { s.text_direction = TextDirection::Up; }, "\"textDirection\":\"up\"",
                "\"textDirectionSet\"" },
            { "one note setting", [](SectionProps& s) { s.footnote_pr.num_start = 5; },
                "\"footnotePr\":{\"numStart\":5}", "\"endnotePr\"" },
            { "no line numbers", [](SectionProps&) {}, "\"lineNumbers\":null", "\"fmtChange\"" },
        };
        for (auto const& c : cases) {
            SectionProps s;
            c.change(s);
            std::string const text = json::to_compact(s);
            if (*c.present) {
                EXPECT_NE(text.find(c.present), std::string::npos) << c.what << ": " << text;
            }
            if (*c.absent) {
                EXPECT_EQ(text.find(c.absent), std::string::npos) << c.what << ": " << text;
            }
            auto back = json::from_text<SectionProps>(text);
            ASSERT_TRUE(back) << c.what;
            EXPECT_EQ(*back, s) << c.what;
        }
        // Both spellings of an explicit horizontal direction read to the same record.
        auto both = json::from_text<SectionProps>(R"({"textDirection":"horizontal","textDirectionSet":true})");
        ASSERT_TRUE(both);
        EXPECT_TRUE(both->text_direction_set);
        EXPECT_EQ(both->text_direction, TextDirection::Horizontal);
    }

    TEST(SectionPropsJson, ReadsValuesAsGiven)
    {
        auto s = json::from_text<SectionProps>(
            R"({"pageW":595,"valign":"both","pageNumStart":null,"lineNumbers":null,"chapterStyle":255,)"
            R"("paperSrcFirst":65535,"columns":{"count":0,"space":-5},"textDirection":{"up":null}})");
        ASSERT_TRUE(s) << s.error().message();
        EXPECT_EQ(s->page_w, 595.0f);
        EXPECT_EQ(s->valign, PageVAlign::Justify);
        EXPECT_FALSE(s->page_num_start);
        EXPECT_FALSE(s->line_numbers);
        EXPECT_EQ(s->chapter_style, 255);
        EXPECT_EQ(s->paper_src_first, 65535);
        EXPECT_EQ(s->columns.count, 0u);
        EXPECT_EQ(s->columns.space, -5.0f);
        EXPECT_EQ(s->text_direction, TextDirection::Up);

        auto positional = json::from_text<SectionProps>(R"(["continuous",500])");
        ASSERT_TRUE(positional);
        SectionProps want;
        want.start = SectionStart::Continuous;
        want.page_w = 500;
        EXPECT_EQ(*positional, want);
    }

    TEST(SectionPropsJson, RefusesBadValues)
    {
        std::string forty;
        for (int i = 0; i < 39; ++i)
            forty += i ? ",null" : "[\"nextPage\"";
        forty += "]";
        struct Case {
            std::string text;
            std::string error_part;
        };
        Case const cases[] = {
            { "\"section\"", "struct SectionProps" },
            { "null", "struct SectionProps" },
            { "5", "struct SectionProps" },
            { R"({"pageW":"612"})", "f32" },
            { R"({"pageW":null})", "f32" },
            { R"({"pageW":1e39})", "f32" },
            { R"({"landscape":1})", "bool" },
            { R"({"headers":null})", "struct HeaderSet" },
            { R"({"pageNumStart":-1})", "u32" },
            { R"({"pageNumStart":1.5})", "u32" },
            { R"({"pageNumStart":4294967296})", "u32" },
            { R"({"chapterStyle":256})", "u8" },
            { R"({"paperSrcFirst":65536})", "u16" },
            { R"({"valign":"Both"})", "unknown variant `Both`" },
            { R"({"textDirection":"Down"})", "unknown variant `Down`" },
            { R"({"footnotePr":null})", "struct NoteProps" },
            { R"([5])", "" },
            { forty, "" },
            { R"({"fmtChange":{"rev":1,"old":{"pageW":true}}})", "f32" },
        };
        for (auto input : kAllInputs) {
            for (auto const& c : cases) {
                std::string const error = error_of<SectionProps>(input, c.text);
                EXPECT_FALSE(error.empty()) << c.text << " via " << input_name(input);
                EXPECT_NE(error.find(c.error_part), std::string::npos)
                    << c.text << " via " << input_name(input) << ": " << error;
            }
        }
        EXPECT_NE(error_of<SectionProps>(Input::Text, R"({"pageW":1,"pageW":2})").find("duplicate field `pageW`"),
            std::string::npos);
    }

    TEST(SectionPropsJson, LengthsThatAreNotFiniteStillReadBack)
    {
        float const inf = std::numeric_limits<float>::infinity();
        float const nan = std::numeric_limits<float>::quiet_NaN();
        SectionProps s;
        s.page_w = inf;
        s.margin_left = -inf;
        s.header_gap = nan;
        s.columns.space = nan;
        s.columns.widths = { { nan, inf } };
        s.line_numbers = LineNumbering { 1, 1, nan, LineNumberRestart::Page };
        s.doc_grid = DocGrid { DocGridType::Lines, inf, 0 };
        SectionProps old;
        old.gutter = nan;
        s.fmt_change = PropChange<SectionProps> { 0, old };
        std::string const text = json::to_compact(s);
        EXPECT_EQ(text.find("\"headerGap\""), std::string::npos) << text;
        auto back = json::from_text<SectionProps>(text);
        ASSERT_TRUE(back) << back.error().message() << "\n" << text;
        EXPECT_EQ(back->page_w, std::numeric_limits<float>::max());
        EXPECT_EQ(back->margin_left, -std::numeric_limits<float>::max());
        EXPECT_EQ(back->columns.space, 0.0f);
        EXPECT_EQ(back->columns.widths[0], (ColumnWidth { 0, std::numeric_limits<float>::max() }));
        EXPECT_EQ(back->line_numbers->distance, 0.0f);
        EXPECT_EQ(back->doc_grid->line_pitch, std::numeric_limits<float>::max());
        EXPECT_EQ(back->fmt_change->old.gutter, 0.0f);
        EXPECT_EQ(json::count(s), text.size());
        auto tree_back = json::from_tree<SectionProps>(json::to_tree(s));
        ASSERT_TRUE(tree_back);
        EXPECT_EQ(*tree_back, *back);
    }

    TEST(SectionPropsJson, NestedChangesStayReadable)
    {
        SectionProps s;
        s.fmt_change = PropChange<SectionProps> { 1, SectionProps {} };
        s.fmt_change->old.fmt_change = PropChange<SectionProps> { 0, SectionProps {} };
        s.fmt_change->old.fmt_change->old.page_w = 100;
        auto back = json::from_text<SectionProps>(json::to_compact(s));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, s);

        // A chain deeper than the reader takes is written cut to what it takes.
        SectionProps deep;
        for (int i = 0; i < 40; ++i) {
            SectionProps outer;
            outer.fmt_change = PropChange<SectionProps> { uint32_t(i), std::move(deep) };
            deep = std::move(outer);
        }
        std::string const text = json::to_compact(deep);
        auto cut = json::from_text<SectionProps>(text);
        ASSERT_TRUE(cut) << cut.error().message();
        EXPECT_NE(*cut, deep);

        std::string nested = "{}";
        for (int i = 0; i < 40; ++i)
            nested = R"({"fmtChange":{"rev":0,"old":)" + nested + "}}";
        EXPECT_NE(error_of<SectionProps>(Input::Text, nested), "");
    }

    TEST(SectionSubRecordsJson, DefaultsAndForms)
    {
        EXPECT_EQ(json::to_compact(Columns {}), R"({"count":1,"space":36.0,"separator":false,"widths":[]})");
        EXPECT_EQ(json::to_compact(LineNumbering {}), R"({"countBy":1,"start":1,"distance":0.0,"restart":"page"})");
        EXPECT_EQ(json::to_compact(DocGrid {}), R"({"type":"default","linePitch":18.0,"charSpace":0})");
        EXPECT_EQ(json::to_compact(HeaderSet {}), R"({"default":null,"first":null,"even":null})");
        EXPECT_EQ(json::to_compact(NoteProps {}), "{}");
        EXPECT_EQ(json::to_compact(NoteOptions {}),
            R"({"pos":"pageBottom","numFmt":"decimal","numStart":1,"numRestart":"continuous"})");
        for (auto input : kAllInputs) {
            EXPECT_EQ(read_as<Columns>(input, "[]").value(), Columns {});
            EXPECT_EQ(read_as<Columns>(input, "[2]").value().count, 2u);
            EXPECT_EQ(read_as<Columns>(input, R"({"space":24,"x":{"y":[1,{}]}})").value().space, 24.0f);
            EXPECT_EQ(read_as<DocGrid>(input, R"({"kind":"lines"})").value(), DocGrid {});
            EXPECT_EQ(read_as<DocGrid>(input, R"({"type":"lines"})").value().kind, DocGridType::Lines);
            EXPECT_EQ(
                read_as<NoteProps>(input, R"({"numfmt":"upperRoman","num_fmt":"upperRoman"})").value(), NoteProps {});
            EXPECT_EQ(read_as<HeaderSet>(input, R"({"default":null,"even":9})").value(), (HeaderSet { {}, {}, 9 }));
            EXPECT_EQ(read_as<LineNumbering>(input, R"({"start":0})").value().start, 0u);
            EXPECT_TRUE(read_as<Columns>(input, R"({"widths":[]})").value().widths.empty());
        }
        struct Case {
            std::string_view type;
            std::string_view text;
            std::string_view error_part;
        };
        Case const cases[] = {
            { "Columns", "[1,2,false,[],5]", "" },
            { "Columns", R"({"count":2.5})", "u32" },
            { "Columns", R"({"count":-1})", "u32" },
            { "Columns", R"({"count":null})", "u32" },
            { "Columns", R"({"separator":1})", "bool" },
            { "Columns", R"({"widths":[[100]]})", "tuple of size 2" },
            { "Columns", R"({"widths":[[100,1,2]]})", "" },
            { "Columns", R"("x")", "struct Columns" },
            { "DocGrid", R"({"charSpace":2147483648})", "i32" },
            { "DocGrid", R"({"linePitch":null})", "f32" },
            { "DocGrid", "true", "struct DocGrid" },
            { "LineNumbering", R"({"restart":"Page"})", "unknown variant" },
            { "LineNumbering", "7", "struct LineNumbering" },
            { "HeaderSet", R"({"first":-2})", "u32" },
            { "HeaderSet", "null", "struct HeaderSet" },
            { "NoteProps", "[]]", "" },
            { "NoteProps", "1", "struct NoteProps" },
        };
        for (auto input : kAllInputs) {
            for (auto const& c : cases) {
                std::string error;
                if (c.type == "Columns")
                    error = error_of<Columns>(input, c.text);
                else if (c.type == "DocGrid")
                    error = error_of<DocGrid>(input, c.text);
                else if (c.type == "LineNumbering")
                    error = error_of<LineNumbering>(input, c.text);
                else if (c.type == "HeaderSet")
                    error = error_of<HeaderSet>(input, c.text);
                else
                    error = error_of<NoteProps>(input, c.text);
                EXPECT_FALSE(error.empty()) << c.type << " " << c.text << " via " << input_name(input);
                EXPECT_NE(error.find(c.error_part), std::string::npos) << c.text << ": " << error;
            }
        }
    }

    TEST(TextDirection, WordValuesAndJson)
    {
        struct Case {
            std::string_view word;
            TextDirection want;
        };
        for (auto [word, want] :
            std::initializer_list<Case> { { "tbRl", TextDirection::Down }, { "rl", TextDirection::Down },
                { "tbRlV", TextDirection::Down }, { "rlV", TextDirection::Down }, { "tbLrV", TextDirection::Down },
                { "lrV", TextDirection::Down }, { "btLr", TextDirection::Up }, { "lr", TextDirection::Up },
                { "lrTb", TextDirection::Horizontal }, { "tb", TextDirection::Horizontal },
                { "lrTbV", TextDirection::Horizontal }, { "TBRL", TextDirection::Horizontal },
                { " tbRl", TextDirection::Horizontal }, { "", TextDirection::Horizontal } })
            EXPECT_EQ(text_direction::from_ooxml(word), want) << word;
        EXPECT_EQ(json::to_compact(TextDirection::Down), "\"down\"");
        EXPECT_EQ(json::count(TextDirection::Down), 6u);
        EXPECT_EQ(json::from_text<TextDirection>(R"({"up":null})").value(), TextDirection::Up);
        auto bad = json::from_text<TextDirection>("\"Down\"");
        ASSERT_FALSE(bad);
        EXPECT_NE(bad.error().message().find("unknown variant `Down`, expected one of `horizontal`, `down`, `up`"),
            std::string::npos)
            << bad.error().message();
    }

}
}
