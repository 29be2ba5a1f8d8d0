#include "engine/doc/controls/control_wrap.h"

#include "engine/doc/tests/json_test_util.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using testing::Input;
    using testing::input_name;
    using testing::kAllInputs;
    using testing::read_as;
    using K = ControlKind;

    constexpr std::string_view kDefault
        = R"({"tag":"","title":"","lock":"unlocked","placeholder":"","showingPlaceholder":false,"temporary":false,)"
          R"("kind":{"type":"richText"},"placeholderText":"","block":false})";

    TEST(ContentControl, NewSetsTheKindsPlaceholderAndNothingElse)
    {
        struct Case {
            ControlKind kind;
            std::string_view placeholder;
        };
        Case const cases[] = {
            { K::CheckBox {}, "" },
            { K::DropDown {}, "Pick an option." },
            { K::Date {}, "Pick a date." },
            { K::Text {}, "Type here." },
            { K::RepeatingSection {}, "" },
        };
        for (auto const& c : cases) {
            ContentControl const control(c.kind);
            ContentControl expected;
            expected.kind = c.kind;
            expected.placeholder_text = std::string(c.placeholder);
            EXPECT_EQ(control, expected) << c.kind.type();
            EXPECT_FALSE(control.showing_placeholder);
            EXPECT_EQ(control.lock, ControlLock::Unlocked);
            EXPECT_FALSE(control.id);
        }
    }

    TEST(ContentControl, DefaultKeysAndTheConditionalKeysInTheirPlaces)
    {
        EXPECT_EQ(json::to_compact(ContentControl {}), kDefault);
        EXPECT_EQ(json::tree_to_compact(json::to_tree(ContentControl {})),
            R"({"block":false,"kind":{"type":"richText"},"lock":"unlocked","placeholder":"","placeholderText":"",)"
            R"("showingPlaceholder":false,"tag":"","temporary":false,"title":""})");
        struct Case {
            std::function<void(ContentControl&)> set;
            std::string_view key; // what appears after "block"
        };
        Case const cases[] = {
            { [](ContentControl& c) { c.rpr_xml = "<w:rPr/>"; }, R"("rprXml":"<w:rPr/>")" },
            { [](ContentControl& c) { c.run_props = CharProps {}; }, R"("runProps":{})" },
            { [](ContentControl& c) { c.extra = { "<w:x/>" }; }, R"("extra":["<w:x/>"])" },
            { [](ContentControl& c) { c.end_pr_xml = "<w:sdtEndPr/>"; }, R"("endPrXml":"<w:sdtEndPr/>")" },
            { [](ContentControl& c) {
                 c.form_size = std::array<float, 2> { 72, 18.5f };
             },
                R"("formSize":[72.0,18.5])" },
            { [](ContentControl& c) { c.form_raise = -2.0f; }, R"("formRaise":-2.0)" },
            { [](ContentControl& c) { c.form_xml = "<form:text/>"; }, R"("formXml":"<form:text/>")" },
        };
        for (auto const& c : cases) {
            ContentControl control;
            c.set(control);
            std::string const text = json::to_compact(control);
            EXPECT_EQ(text, std::string(kDefault.substr(0, kDefault.size() - 1)) + "," + std::string(c.key) + "}");
            EXPECT_EQ(json::count(control), text.size());
            for (auto input : kAllInputs)
                EXPECT_EQ(read_as<ContentControl>(input, text).value(), control)
                    << text << " via " << input_name(input);
        }
        ContentControl with_id;
        with_id.id = -5;
        EXPECT_EQ(json::to_compact(with_id).substr(0, 16), R"({"id":-5,"tag":")");
    }

    TEST(ContentControl, ReadsDefaultsNullsAndPositions)
    {
        ContentControl locked;
        locked.lock = ControlLock::SdtContentLocked;
        ContentControl tagged;
        tagged.tag = "t";
        tagged.kind = K::Picture {};
        struct Case {
            std::string_view text;
            ContentControl want;
        };
        Case const cases[] = {
            { "{}", ContentControl {} },
            { "[]", ContentControl {} },
            { R"({"id":null,"runProps":null,"formSize":null,"formRaise":null,"color":"red"})", ContentControl {} },
            { R"({"lock":"sdtContentLocked"})", locked },
            { R"([null,"t","","unlocked","",false,false,{"type":"picture"}])", tagged },
        };
        for (auto const& c : cases)
            for (auto input : kAllInputs)
                EXPECT_EQ(read_as<ContentControl>(input, c.text).value(), c.want)
                    << c.text << " via " << input_name(input);
        EXPECT_TRUE(forbids_deleting(locked.lock));
        EXPECT_TRUE(forbids_editing(locked.lock));
    }

    TEST(ContentControl, RefusesWrongValues)
    {
        struct Case {
            std::string_view text;
            std::string_view error;
        };
        Case const cases[] = {
            { R"("x")", "expected struct ContentControl" },
            { R"({"lock":"SdtLocked"})", "unknown variant `SdtLocked`" },
            { R"({"tag":"a","tag":"b"})", "duplicate field `tag`" },
            { R"({"tag":1})", "expected a string" },
            { R"({"block":"yes"})", "expected a boolean" },
            { R"({"id":1.5})", "" },
            { R"({"id":9223372036854775808})", "" },
            { R"({"formSize":[1]})", "" },
            { R"({"formSize":[1,2,3]})", "" },
            { R"({"extra":[1]})", "expected a string" },
            { R"({"kind":{"type":"comboBox"}})", "missing field `items`" },
            { R"({"runProps":{"bold":"x"}})", "" },
            { "[null,\"\",\"\",\"unlocked\",\"\",false,false,{\"type\":0},\"\",false,\"\",null,[],\"\",null,null,\"\","
              "1]",
                "" },
        };
        for (auto const& c : cases)
            for (auto input : kAllInputs) {
                if (input == Input::Tree && c.error.starts_with("duplicate"))
                    continue; // a value tree keeps one member of a name
                std::string const error = error_of<ContentControl>(input, c.text);
                EXPECT_NE(error, "") << c.text << " via " << input_name(input);
                EXPECT_NE(error.find(c.error), std::string::npos)
                    << c.text << " via " << input_name(input) << ": " << error;
            }
    }

    TEST(ContentControl, NonFiniteFormValuesAreWrittenSoTheyReadBack)
    {
        ContentControl control;
        control.form_size = std::array<float, 2> { std::numeric_limits<float>::quiet_NaN(), 10 };
        control.form_raise = std::numeric_limits<float>::infinity();
        std::string const text = json::to_compact(control);
        EXPECT_EQ(json::count(control), text.size());
        auto back = json::from_text<ContentControl>(text).value();
        EXPECT_EQ(back.form_size, (std::array<float, 2> { 0, 10 }));
        EXPECT_TRUE(std::isfinite(*back.form_raise));
    }

    TEST(ControlLock, TextsCountsAndTheTwoSwitches)
    {
        struct Case {
            ControlLock lock;
            std::string_view text;
            Deleting deleting;
            Editing editing;
        };
        Case const cases[] = {
            { ControlLock::Unlocked, R"("unlocked")", Deleting::Allowed, Editing::Allowed },
            { ControlLock::SdtLocked, R"("sdtLocked")", Deleting::Forbidden, Editing::Allowed },
            { ControlLock::ContentLocked, R"("contentLocked")", Deleting::Allowed, Editing::Forbidden },
            { ControlLock::SdtContentLocked, R"("sdtContentLocked")", Deleting::Forbidden, Editing::Forbidden },
        };
        for (auto const& c : cases) {
            EXPECT_EQ(json::to_compact(c.lock), c.text);
            EXPECT_EQ(json::count(c.lock), c.text.size());
            EXPECT_EQ(json::from_text<ControlLock>(c.text).value(), c.lock);
            EXPECT_EQ(control_lock(c.deleting, c.editing), c.lock);
            EXPECT_EQ(forbids_deleting(c.lock), c.deleting == Deleting::Forbidden);
            EXPECT_EQ(forbids_editing(c.lock), c.editing == Editing::Forbidden);
        }
    }

    TEST(ControlWrap, BothKeysWrittenDefaultsOnRead)
    {
        EXPECT_EQ(json::to_compact(ControlWrap {}), R"({"open":[],"close":0})");
        ControlWrap two;
        two.close = 2;
        ControlWrap opened;
        opened.open.push_back(ContentControl(K::Date {}));
        struct Case {
            std::string_view text;
            ControlWrap want;
        };
        Case const cases[] = {
            { "{}", ControlWrap {} },
            { R"({"close":2})", two },
            { "[[],2]", two },
            { R"({"open":[{"kind":{"type":"date"},"placeholderText":"Pick a date."}]})", opened },
        };
        for (auto const& c : cases)
            for (auto input : kAllInputs)
                EXPECT_EQ(read_as<ControlWrap>(input, c.text).value(), c.want)
                    << c.text << " via " << input_name(input);
        std::string const text = json::to_compact(opened);
        EXPECT_EQ(json::count(opened), text.size());
        for (auto bad :
            { R"({"close":-1})", R"({"close":1.5})", R"({"close":4294967296})", R"({"open":{}})", "[[],0,1]", "3" })
            for (auto input : kAllInputs)
                EXPECT_NE(error_of<ControlWrap>(input, bad), "") << bad << " via " << input_name(input);
        EXPECT_NE(error_of<ControlWrap>(Input::Text, "3").find("struct ControlWrap"), std::string::npos);
    }

}
}
