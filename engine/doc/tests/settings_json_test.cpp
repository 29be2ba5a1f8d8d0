#include "engine/doc/section/settings.h"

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

    TEST(SettingsJson, DefaultsAndTheKeysWritten)
    {
        Settings const d;
        EXPECT_EQ(d.themeColors.size(), 12u);
        EXPECT_EQ(d.themeColors[2], (Rgb { 0x0E, 0x28, 0x41 }));
        EXPECT_EQ(d.themeColors[11], (Rgb { 0x96, 0x60, 0x7D }));
        auto const tree = json::to_tree(d);
        EXPECT_EQ(tree.size(), 24u);
        for (auto key : { "pageColor", "pagePicture", "watermark", "protection" })
            EXPECT_TRUE(tree.at(key).is_null()) << key;
        EXPECT_EQ(tree.at("allowSpaceOfSameStyleInTable"), false);
        EXPECT_EQ(tree.at("linkStyles"), false);
        for (auto key : { "footnotePr", "endnotePr", "protectFormatting", "protectHash", "romanFonts",
                 "sumParagraphSpacing", "doNotExpandShiftReturn", "math", "bibStyle", "attachedTemplate", "zoom",
                 "removePersonalInfo", "removeDateTime", "odf" })
            EXPECT_FALSE(tree.contains(key)) << key;
        for (auto input : kAllInputs) {
            for (auto text : { "{}", "[]", R"({"unknown":{"deep":[1,[2,{"x":null}]]}})" }) {
                auto r = read_as<Settings>(input, text);
                ASSERT_TRUE(r) << text << " via " << input_name(input);
                EXPECT_EQ(*r, d) << text;
            }
            auto track = read_as<Settings>(input, R"({"trackChanges":true})").value();
            EXPECT_TRUE(track.trackChanges);
            EXPECT_TRUE(track.trackMoves);
            EXPECT_EQ(track.compatMode, 15u);
            EXPECT_EQ(track.themeName, "Scrivo");
            auto positional = read_as<Settings>(input, "[true,false]").value();
            EXPECT_TRUE(positional.trackChanges);
            EXPECT_FALSE(positional.trackMoves);
            EXPECT_EQ(positional.defaultTab, 36.0f);
        }
    }

    TEST(SettingsJson, FullRecordRoundTrips)
    {
        Settings s;
        s.trackChanges = true;
        s.defaultTab = 0;
        s.consecutiveHyphenLimit = 3;
        s.pageColor = Rgb { 1, 2, 3 };
        s.pagePicture = PagePicture { "image1.png", "tile", "" };
        s.watermark = Watermark {};
        s.watermark->size = std::array<float, 2> { 300, 80 };
        s.themeColors = { Rgb { 9, 9, 9 } };
        s.footnotePr.num_start = 3;
        s.protection = "forms";
        s.protectFormatting = true;
        s.protectHash = { { "w:hashValue", "abc=" }, { "w:spinCount", "100000" } };
        s.compatMode = 99;
        s.romanFonts = { "Times New Roman" };
        s.sumParagraphSpacing = true;
        s.math = JsonValue { nlohmann::json { { "b", 1 }, { "a", { 1, 2 } } } };
        s.bibStyle = "APA";
        s.attachedTemplate = "../x.dotm";
        s.zoom = Zoom { 150, ZoomFit::PageWidth };
        s.removeDateTime = true;
        s.odf = OdfLayout {};
        for (auto const& text : { json::to_compact(s), json::to_pretty(s), json::tree_to_compact(json::to_tree(s)) })
            for (auto input : kAllInputs) {
                auto back = read_as<Settings>(input, text);
                ASSERT_TRUE(back) << input_name(input) << ": " << back.error().message();
                EXPECT_EQ(*back, s);
            }
        std::string const text = json::to_compact(s);
        EXPECT_NE(text.find(R"("math":{"a":[1,2],"b":1})"), std::string::npos) << text; // keys in order
        EXPECT_NE(text.find(R"("odf":{"tabsFromIndent":false})"), std::string::npos);
        EXPECT_NE(text.find(R"("protectHash":[["w:hashValue","abc="],["w:spinCount","100000"]])"), std::string::npos);
        EXPECT_EQ(json::count(s), text.size());
    }

    TEST(SettingsJson, ErrorsAndNulls)
    {
        struct Case {
            std::string_view text;
            std::string_view error_part; // empty: reads
        };
        Case const cases[] = {
            { R"({"defaultTab":null})", "f32" },
            { R"({"pageColor":null})", "" },
            { R"({"pageColor":"#00ff00"})", "" },
            { R"({"compatMode":-1})", "u32" },
            { R"({"zoom":{"fit":"pageWidth"}})", "missing field `percent`" },
            { R"({"zoom":{"percent":150}})", "" },
            { R"({"zoom":[150]})", "struct Zoom with 2 elements" },
            { R"({"zoom":[150,"onePage"]})", "" },
            { R"({"zoom":{"percent":1,"fit":"fullPage"}})", "unknown variant `fullPage`" },
            { R"({"zoom":5})", "struct Zoom" },
            { R"({"odf":3})", "struct OdfLayout" },
            { R"({"watermark":{"size":[300.0]}})", "tuple of size 2" },
            { R"({"watermark":{"size":null}})", "" },
            { R"({"pagePicture":[1]})", "string" },
            { R"({"pagePicture":"x"})", "struct PagePicture" },
            { R"({"watermark":true})", "struct Watermark" },
            { R"({"protectHash":[["a"]]})", "tuple of size 2" },
            { "7", "struct Settings" },
        };
        for (auto input : kAllInputs) {
            for (auto const& c : cases) {
                std::string const error = error_of<Settings>(input, c.text);
                if (c.error_part.empty())
                    EXPECT_EQ(error, "") << c.text;
                else
                    EXPECT_NE(error.find(c.error_part), std::string::npos)
                        << c.text << " via " << input_name(input) << ": " << error;
            }
        }
        EXPECT_NE(error_of<Settings>(Input::Text, R"({"gridH":1,"gridH":2})").find("duplicate field `gridH`"),
            std::string::npos);
        auto odf = json::from_text<Settings>(R"({"odf":{}})");
        ASSERT_TRUE(odf);
        EXPECT_TRUE(odf->odf);
        EXPECT_NE(*odf, Settings {});
    }

    TEST(SettingsJson, LengthsThatAreNotFiniteStillReadBack)
    {
        Settings s;
        s.defaultTab = std::numeric_limits<float>::quiet_NaN();
        s.gridV = std::numeric_limits<float>::infinity();
        s.watermark = Watermark {};
        s.watermark->size = std::array<float, 2> { std::numeric_limits<float>::quiet_NaN(), 80 };
        auto back = json::from_text<Settings>(json::to_compact(s));
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(back->defaultTab, 0.0f);
        EXPECT_EQ(back->gridV, std::numeric_limits<float>::max());
        EXPECT_EQ(back->watermark->size, (std::array<float, 2> { 0, 80 }));
    }

    TEST(PageBackground, WatermarkAndPictureForms)
    {
        for (auto input : kAllInputs) {
            EXPECT_EQ(read_as<Watermark>(input, "{}").value(), Watermark {});
            auto copy = read_as<Watermark>(input, R"({"text":"COPY","diagonal":false})").value();
            EXPECT_EQ(copy.font, "Aptos");
            EXPECT_EQ(copy.color, (Rgb { 192, 192, 192 }));
            EXPECT_TRUE(copy.semitransparent);
            EXPECT_FALSE(copy.diagonal);
            EXPECT_EQ(read_as<Watermark>(input, R"(["COPY"])").value(),
                read_as<Watermark>(input, R"({"text":"COPY"})").value());
            EXPECT_EQ(read_as<PagePicture>(input, R"({"media":"a.png"})").value(), (PagePicture { "a.png", "", "" }));
            EXPECT_FALSE(read_as<Watermark>(input, R"(["a","b",[1,2,3],true,true,null,7])"));
            EXPECT_FALSE(read_as<PagePicture>(input, R"(["a","b","c","d"])"));
        }
        EXPECT_EQ(json::to_compact(Watermark {}),
            R"({"text":"DRAFT","font":"Aptos","color":[192,192,192],"diagonal":true,"semitransparent":true})");
        EXPECT_EQ(json::to_compact(PagePicture { "a.png", "", "" }), R"({"media":"a.png","fill_type":"","title":""})");
    }

    TEST(PageBackground, WatermarkFrame)
    {
        float const nan = std::numeric_limits<float>::quiet_NaN();
        float const inf = std::numeric_limits<float>::infinity();
        auto mark = [](std::string text, bool diagonal, std::optional<std::array<float, 2>> size = {}) {
            Watermark w;
            w.text = std::move(text);
            w.diagonal = diagonal;
            w.size = size;
            return w;
        };
        struct Case {
            char const* what;
            Watermark watermark;
            float page_w;
            float page_h;
            float width;
            float height;
        };
        Case const cases[] = {
            { "letter, diagonal", mark("DRAFT", true), 612, 792, 500.45178f, 181.98247f },
            { "letter, level", mark("DRAFT", false), 612, 792, 306, 111.27273f },
            { "tiny page", mark("DRAFT", false), 10, 10, 36, 13.090909f },
            { "page not finite", mark("DRAFT", false), nan, inf, 36, 13.090909f },
            { "huge page", mark("A", false), 1e9f, 1e9f, 2000, 400 },
            { "empty text counts one", mark("", false), 612, 792, 306, 400 },
            { "scalar values, not bytes", mark("\xC3\xA9\xC3\xA9", false), 612, 792, 306, 278.18182f },
            { "at most 200 counted", mark(std::string(5000, 'x'), false), 612, 792, 306, 12 },
            { "explicit size", mark("DRAFT", true, std::array<float, 2> { 300, 80 }), 612, 792, 300, 80 },
            { "explicit size capped", mark("DRAFT", true, std::array<float, 2> { 9000, 80 }), 612, 792, 4000, 80 },
            { "zero size ignored", mark("DRAFT", false, std::array<float, 2> { 0, 80 }), 612, 792, 306, 111.27273f },
            { "NaN size ignored", mark("DRAFT", false, std::array<float, 2> { nan, 80 }), 612, 792, 306, 111.27273f },
        };
        for (auto const& c : cases) {
            auto const box = c.watermark.frame(c.page_w, c.page_h);
            EXPECT_FLOAT_EQ(box.width, c.width) << c.what;
            EXPECT_FLOAT_EQ(box.height, c.height) << c.what;
        }
    }

    TEST(ZoomFit, WordValues)
    {
        EXPECT_EQ(zoom_fit::ooxml(ZoomFit::OnePage), "fullPage");
        EXPECT_EQ(zoom_fit::ooxml(ZoomFit::PageWidth), "bestFit");
        EXPECT_EQ(zoom_fit::ooxml(ZoomFit::TextWidth), "textFit");
        EXPECT_EQ(zoom_fit::from_ooxml("textFit"), ZoomFit::TextWidth);
        EXPECT_FALSE(zoom_fit::from_ooxml("none"));
    }

}
}
