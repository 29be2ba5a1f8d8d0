#include "engine/doc/legacy_form.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vellomar::doc {
namespace {

    using legacy_form::attr_in;

    std::string check_box(std::string_view inner, std::string_view name = "Check1")
    {
        return "<w:ffData><w:name w:val=\"" + std::string(name) + "\"/><w:checkBox>" + std::string(inner)
            + "</w:checkBox></w:ffData>";
    }

    LegacyForm::CheckBox box_of(std::string const& markup)
    {
        auto form = LegacyForm::parse(markup);
        EXPECT_TRUE(form && std::holds_alternative<LegacyForm::CheckBox>(form->kind)) << markup;
        return form ? std::get<LegacyForm::CheckBox>(form->kind) : LegacyForm::CheckBox {};
    }

    TEST(LegacyForm, CheckBoxStateAndSize)
    {
        struct Row {
            std::string_view inner;
            bool checked;
            std::optional<float> size;
        };
        Row const rows[] = {
            { R"(<w:default w:val="1"/><w:checked w:val="0"/>)", false, std::nullopt },
            { R"(<w:default w:val="0"/><w:checked/>)", true, std::nullopt },
            { R"(<w:default/>)", true, std::nullopt },
            { R"(<w:default w:val="off"/>)", false, std::nullopt },
            { R"(<w:default w:val=" false "/>)", false, std::nullopt },
            { R"(<w:default w:val="False"/>)", true, std::nullopt },
            { R"(<w:default w:val="on"/>)", true, std::nullopt },
            { "", false, std::nullopt },
            { R"(<w:size w:val="20"/>)", false, 10.0f },
            { R"(<w:size w:val=" 21 "/>)", false, 10.5f },
            { R"(<w:size w:val="5000"/>)", false, 1584.0f },
            { R"(<w:size w:val="-4"/>)", false, std::nullopt },
            { R"(<w:size w:val="0"/>)", false, std::nullopt },
            { R"(<w:size w:val="abc"/>)", false, std::nullopt },
            { R"(<w:size w:val="inf"/>)", false, std::nullopt },
            { R"(<w:size w:val="nan"/>)", false, std::nullopt },
            { R"(<w:sizeAuto w:val="1"/>)", false, std::nullopt },
        };
        for (auto const& row : rows) {
            auto box = box_of(check_box(row.inner));
            EXPECT_EQ(box.checked, row.checked) << row.inner;
            EXPECT_EQ(box.size, row.size) << row.inner;
            EXPECT_EQ(box.name, "Check1");
        }
        // An empty check-box element is still a check box.
        EXPECT_TRUE(box_of("<w:ffData><w:checkBox/></w:ffData>").name.empty());
    }

    TEST(LegacyForm, DropDownEntriesAndSelection)
    {
        auto drop_down = [](std::string_view inner) {
            auto form = LegacyForm::parse(
                "<w:ffData><w:name w:val='Pick'/><w:ddList>" + std::string(inner) + "</w:ddList></w:ffData>");
            EXPECT_TRUE(form && std::holds_alternative<LegacyForm::DropDown>(form->kind)) << inner;
            return form ? std::get<LegacyForm::DropDown>(form->kind) : LegacyForm::DropDown {};
        };
        std::string three = R"(<w:listEntry w:val="a"/><w:listEntry w:val="b"/><w:listEntry w:val="c"/>)";
        struct Row {
            std::string selection;
            uint64_t selected;
        };
        Row const rows[] = {
            { R"(<w:result w:val="5"/>)", 0 },
            { R"(<w:default w:val="2"/>)", 2 },
            { R"(<w:result w:val="1"/><w:default w:val="2"/>)", 1 },
            { R"(<w:result w:val="x"/><w:default w:val="2"/>)", 2 },
            { R"(<w:result w:val=" +1 "/>)", 1 },
            { R"(<w:result w:val="-1"/>)", 0 },
            { R"(<w:result w:val="99999999999999999999999"/>)", 0 },
            { "", 0 },
        };
        for (auto const& row : rows) {
            auto dd = drop_down(three + row.selection);
            EXPECT_EQ(dd.selected, row.selected) << row.selection;
            EXPECT_EQ(dd.entries, (std::vector<std::string> { "a", "b", "c" }));
            EXPECT_EQ(dd.name, "Pick");
        }
        std::string many;
        for (int i = 0; i < 70; ++i)
            many += "<w:listEntry w:val=\"" + std::to_string(i) + "\"/>";
        auto capped = drop_down(many + R"(<w:listEntry/><w:result w:val="63"/>)");
        ASSERT_EQ(capped.entries.size(), LegacyForm::max_entries);
        EXPECT_EQ(capped.entries.back(), "63");
        EXPECT_EQ(capped.selected, 63u);
        EXPECT_EQ(drop_down(R"(<w:listEntry/><w:listEntry w:val="x"/><w:listEntryX w:val="y"/>)").entries,
            (std::vector<std::string> { "x" }));
    }

    TEST(LegacyForm, TextInputAndOtherMarkup)
    {
        auto text_input = [](std::string_view markup) -> std::optional<LegacyForm::TextInput> {
            auto form = LegacyForm::parse(markup);
            if (!form || !std::holds_alternative<LegacyForm::TextInput>(form->kind))
                return std::nullopt;
            return std::get<LegacyForm::TextInput>(form->kind);
        };
        auto limited = text_input(R"(<w:ffData><w:textInput><w:maxLength w:val="12"/></w:textInput></w:ffData>)");
        ASSERT_TRUE(limited);
        EXPECT_EQ(limited->max_length, 12u);
        EXPECT_EQ(text_input(R"(<w:textInput><w:maxLength w:val="0"/></w:textInput>)")->max_length, std::nullopt);
        EXPECT_EQ(
            text_input(R"(<w:textInput><w:maxLength w:val="4294967296"/></w:textInput>)")->max_length, std::nullopt);
        EXPECT_EQ(text_input(R"(<w:textInput/>)")->max_length, std::nullopt);
        // The text "<w:textInput" anywhere makes a text input, even without its end tag.
        EXPECT_TRUE(text_input(R"(<w:textInputX><w:maxLength w:val="3"/>)"));
        EXPECT_EQ(text_input(R"(<w:textInput><w:maxLength w:val="3"/>)")->max_length, std::nullopt);

        auto both = LegacyForm::parse(R"(<w:ddList><w:listEntry w:val="a"/></w:ddList><w:checkBox/>)");
        ASSERT_TRUE(both);
        EXPECT_TRUE(std::holds_alternative<LegacyForm::CheckBox>(both->kind));
        EXPECT_EQ(LegacyForm::parse(R"(<w:ffData><w:name w:val="x"/></w:ffData>)"), std::nullopt);
        EXPECT_EQ(LegacyForm::parse(""), std::nullopt);
        EXPECT_EQ(LegacyForm::parse(R"(<w:checkBox><w:default w:val="1"/>)"), std::nullopt); // no end tag
    }

    TEST(LegacyForm, NamesAndTags)
    {
        EXPECT_EQ(box_of(R"(<w:nameX w:val="wrong"/><w:name w:val='right'/><w:checkBox/>)").name, "right");
        EXPECT_EQ(box_of(R"(<w:nameX w:val="wrong"/><w:checkBox/>)").name, "");
        EXPECT_EQ(legacy_form::tag("<a><w:name>", "w:name"), "<w:name>");
        EXPECT_EQ(legacy_form::tag("<w:name", "w:name"), std::nullopt);
        EXPECT_EQ(legacy_form::tag("<w:name w:val='x'", "w:name"), std::nullopt);
        EXPECT_EQ(legacy_form::element("<w:x>in</w:x>", "w:x"), "in");
        EXPECT_EQ(legacy_form::element("<w:x/>", "w:x"), "<w:x/>");
        EXPECT_EQ(legacy_form::element("<w:x>in", "w:x"), std::nullopt);
        EXPECT_EQ(
            legacy_form::tags("<w:e a/><w:eX/><w:e>", "w:e"), (std::vector<std::string_view> { "<w:e a/>", "<w:e>" }));
    }

    TEST(LegacyForm, ValuesDecodeOnlyKnownReferences)
    {
        struct Row {
            std::string_view tag;
            std::optional<std::string> value;
        };
        Row const rows[] = {
            { R"(<w:x w:val="A&amp;B"/>)", "A&B" },
            { R"(<w:x w:val="&#65;&#x42;&#x6a;"/>)", "ABj" },
            { R"(<w:x w:val="&lt;x&gt;"/>)", "<x>" },
            { R"(<w:x w:val="&quot;&apos;"/>)", "\"'" },
            { R"(<w:x w:val='say "hi"'/>)", "say \"hi\"" },
            { R"(<w:x w:val="&copy;"/>)", "&copy;" },
            { R"(<w:x w:val="&#0;"/>)", "&#0;" },
            { R"(<w:x w:val="&#xD800;"/>)", "&#xD800;" },
            { R"(<w:x w:val="&#x110000;"/>)", "&#x110000;" },
            { R"(<w:x w:val="&#99999999999;"/>)", "&#99999999999;" },
            { R"(<w:x w:val="&#;&#x;"/>)", "&#;&#x;" },
            { R"(<w:x w:val="&#65"/>)", "&#65" },
            { R"(<w:x w:val="&&amp;"/>)", "&&" },
            { R"(<w:x w:val="&#9;&#x1F600;"/>)", "\t\U0001F600" },
            { R"(<w:x w:val="&#X41;"/>)", "&#X41;" },
            { R"(<w:x w:val=unquoted/>)", std::nullopt },
            { R"(<w:x w:val="open/>)", std::nullopt },
            { R"(<w:x/>)", std::nullopt },
            { R"(<w:x w:val=)", std::nullopt },
        };
        for (auto const& row : rows)
            EXPECT_EQ(attr_in(row.tag), row.value) << row.tag;
    }

}
}
