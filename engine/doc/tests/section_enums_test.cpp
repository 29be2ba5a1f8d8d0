#include "engine/doc/section/num_format.h"
#include "engine/doc/section/section_enums.h"

#include "engine/doc/tests/json_test_util.h"

#include <gtest/gtest.h>

#include <optional>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using testing::Input;
    using testing::input_name;
    using testing::kAllInputs;
    using testing::read_as;

    // A record that holds one plain and one optional enumeration, as the section records do.
    struct Holder {
        PageVAlign valign {};
        std::optional<ChapterSep> chapterSep;
        bool operator==(Holder const&) const = default;
    };
    inline constexpr auto holder_json = json::record<Holder>("Holder", json::defaults,
        json::field("valign", &Holder::valign), json::field("chapterSep", &Holder::chapterSep));
    constexpr auto const& json_record(Holder const*) { return holder_json; }

    template <class E> void expect_all_names_round_trip()
    {
        for (size_t i = 0; i < variant_count<E>(); ++i) {
            auto value = static_cast<E>(i);
            std::string text = json::to_compact(value);
            EXPECT_EQ(text, "\"" + std::string(spelling(value)) + "\"");
            for (auto input : kAllInputs) {
                auto back = read_as<E>(input, text);
                ASSERT_TRUE(back) << text << " via " << input_name(input);
                EXPECT_EQ(*back, value);
            }
            EXPECT_EQ(json::tree_to_compact(json::to_tree(value)), text);
            EXPECT_EQ(json::count(value), text.size());
        }
    }

    TEST(SectionEnums, EveryNameReadsAndWritesItself)
    {
        expect_all_names_round_trip<SectionStart>();
        expect_all_names_round_trip<PageVAlign>();
        expect_all_names_round_trip<NumFormat>();
        expect_all_names_round_trip<ChapterSep>();
        expect_all_names_round_trip<NotePos>();
        expect_all_names_round_trip<NoteRestart>();
        expect_all_names_round_trip<LineNumberRestart>();
        expect_all_names_round_trip<DocGridType>();
    }

    TEST(SectionEnums, PageVAlignReadsItsAliasesAndWritesJustify)
    {
        for (auto input : kAllInputs) {
            for (std::string_view alias : { R"("both")", R"("justified")", R"({"both": null})" }) {
                auto v = read_as<PageVAlign>(input, alias);
                ASSERT_TRUE(v) << alias << " via " << input_name(input);
                EXPECT_EQ(*v, PageVAlign::Justify);
                EXPECT_EQ(json::to_compact(*v), R"("justify")");
            }
        }
        std::string const list = "expected one of `top`, `center`, `both`, `justified`, `justify`, `bottom`";
        for (std::string_view wrong : { "Justify", "JUSTIFY", " justify", "justify " }) {
            std::string text = "\"" + std::string(wrong) + "\"";
            for (auto input : kAllInputs)
                EXPECT_EQ(error_of<PageVAlign>(input, text), "unknown variant `" + std::string(wrong) + "`, " + list)
                    << input_name(input);
        }
    }

    // Inputs every enumeration refuses, whatever its names.
    TEST(SectionEnums, WrongShapesAndCasesAreRefused)
    {
        struct Row {
            std::string_view json;
            bool ok;
        };
        Row const rows[] = {
            { R"({"center": null})", true },
            { R"({"center": 1})", false },
            { R"({})", false },
            { R"({"top": null, "bottom": null})", false },
            { R"(2)", false },
            { R"("2")", false },
            { R"(null)", false },
            { R"(true)", false },
            { R"(["center"])", false },
            { R"("Center")", false },
        };
        for (auto const& row : rows) {
            for (auto input : kAllInputs)
                EXPECT_EQ(bool(read_as<PageVAlign>(input, row.json)), row.ok)
                    << row.json << " via " << input_name(input);
        }
        // Wrong case for every enumeration.
        EXPECT_FALSE(read_as<SectionStart>(Input::Text, R"("NextPage")"));
        EXPECT_FALSE(read_as<ChapterSep>(Input::Text, R"("dash")"));
        EXPECT_FALSE(read_as<ChapterSep>(Input::Text, R"("emdash")"));
        EXPECT_FALSE(read_as<NotePos>(Input::Text, R"("PageBottom")"));
        EXPECT_FALSE(read_as<NoteRestart>(Input::Text, R"("eachsect")"));
        EXPECT_FALSE(read_as<LineNumberRestart>(Input::Text, R"("newPage")"));
        EXPECT_FALSE(read_as<LineNumberRestart>(Input::Text, R"("Page")"));
        EXPECT_FALSE(read_as<DocGridType>(Input::Text, R"("LINES")"));
        EXPECT_EQ(error_of<LineNumberRestart>(Input::Text, R"("newPage")"),
            "unknown variant `newPage`, expected one of `page`, `section`, `continuous`");
        EXPECT_EQ(error_of<ChapterSep>(Input::Text, R"("dash")"),
            "unknown variant `dash`, expected one of `hyphen`, `period`, `colon`, `emDash`, `enDash`");
        // Buffered content also takes {} in place of the null.
        auto content = read_as<ChapterSep>(Input::Content, R"({"emDash": {}})");
        ASSERT_TRUE(content);
        EXPECT_EQ(*content, ChapterSep::EmDash);
    }

    TEST(SectionEnums, RecordsTakeDefaultsAndNullOnlyForOptionalFields)
    {
        for (auto input : kAllInputs) {
            auto empty = read_as<Holder>(input, "{}");
            ASSERT_TRUE(empty);
            EXPECT_EQ(empty->valign, PageVAlign::Top);
            EXPECT_FALSE(empty->chapterSep);
            auto with_null = read_as<Holder>(input, R"({"chapterSep": null})");
            ASSERT_TRUE(with_null);
            EXPECT_FALSE(with_null->chapterSep);
            EXPECT_FALSE((read_as<Holder>(input, R"({"valign": null})"))) << input_name(input);
            EXPECT_FALSE((read_as<Holder>(input, R"({"valign": "both", "chapterSep": "dash"})"))) << input_name(input);
            auto full = read_as<Holder>(input, R"({"valign": "both", "chapterSep": "emDash"})");
            ASSERT_TRUE(full);
            EXPECT_EQ(json::to_compact(*full), R"({"valign":"justify","chapterSep":"emDash"})");
        }
        EXPECT_EQ(SectionStart {}, SectionStart::NextPage);
        EXPECT_EQ(NumFormat {}, NumFormat::Decimal);
        EXPECT_EQ(LineNumberRestart {}, LineNumberRestart::Page);
        EXPECT_EQ(DocGridType {}, DocGridType::Default);
    }

    TEST(SectionEnums, WordValuesHaveTheirFallbacks)
    {
        using std::nullopt;
        EXPECT_EQ(section_start::from_ooxml("oddPage"), SectionStart::OddPage);
        EXPECT_EQ(section_start::from_ooxml("nextColumn"), SectionStart::NextColumn);
        EXPECT_EQ(section_start::from_ooxml("OddPage"), SectionStart::NextPage);
        EXPECT_EQ(section_start::from_ooxml(nullopt), SectionStart::NextPage);
        EXPECT_EQ(section_start::ooxml(SectionStart::Continuous), "continuous");

        EXPECT_EQ(page_valign::from_ooxml("both"), PageVAlign::Justify);
        EXPECT_EQ(page_valign::from_ooxml("center"), PageVAlign::Center);
        EXPECT_EQ(page_valign::from_ooxml("bottom"), PageVAlign::Bottom);
        EXPECT_EQ(page_valign::from_ooxml("justify"), PageVAlign::Top);
        EXPECT_EQ(page_valign::from_ooxml(nullopt), PageVAlign::Top);
        EXPECT_EQ(page_valign::ooxml(PageVAlign::Justify), "both");
        EXPECT_EQ(page_valign::ooxml(PageVAlign::Top), nullopt);

        EXPECT_EQ(chapter_sep::from_ooxml("enDash"), ChapterSep::EnDash);
        EXPECT_EQ(chapter_sep::from_ooxml("dash"), nullopt);
        EXPECT_EQ(chapter_sep::mark(ChapterSep::EmDash), "\u2014");

        EXPECT_EQ(line_number_restart::from_ooxml("newSection"), LineNumberRestart::Section);
        EXPECT_EQ(line_number_restart::from_ooxml("continuous"), LineNumberRestart::Continuous);
        EXPECT_EQ(line_number_restart::from_ooxml("newPage"), LineNumberRestart::Page);
        EXPECT_EQ(line_number_restart::from_ooxml("section"), LineNumberRestart::Page);
        EXPECT_EQ(line_number_restart::from_ooxml(nullopt), LineNumberRestart::Page);
        EXPECT_EQ(line_number_restart::ooxml(LineNumberRestart::Page), "newPage");
        EXPECT_EQ(line_number_restart::ooxml(LineNumberRestart::Section), "newSection");

        EXPECT_EQ(note_pos::from_ooxml("beneathText"), NotePos::BeneathText);
        EXPECT_EQ(note_pos::from_ooxml("bottom"), nullopt);
        EXPECT_EQ(note_restart::from_ooxml("eachPage"), NoteRestart::EachPage);
        EXPECT_EQ(note_restart::from_ooxml(""), nullopt);
        EXPECT_EQ(doc_grid_type::from_ooxml("linesAndChars"), DocGridType::LinesAndChars);
        EXPECT_EQ(doc_grid_type::from_ooxml("Lines"), nullopt);
        EXPECT_EQ(doc_grid_type::ooxml(DocGridType::Default), nullopt);
        EXPECT_EQ(doc_grid_type::ooxml(DocGridType::SnapToChars), "snapToChars");
    }

}
}
