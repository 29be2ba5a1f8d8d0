#include "engine/doc/controls/control_kind.h"

#include "engine/doc/tests/json_test_util.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using testing::Input;
    using testing::input_name;
    using testing::kAllInputs;
    using testing::read_as;
    using K = ControlKind;

    // One kind of every alternative, with settings where the alternative has them.
    std::vector<ControlKind> every_kind()
    {
        return {
            K::RichText {},
            K::Text { true },
            K::CheckBox { true, U'\u2612', "MS Gothic", U'\U0001F600', "" },
            K::ComboBox { { { "One", "1" }, { "", "" } }, "1" },
            K::DropDown { {}, "" },
            K::Date { "2024-05-01T00:00:00Z", "M/d/yyyy", "en-US", "gregorian", "dateTime" },
            K::Picture {},
            K::Gallery { true, "Quick Parts", "General", true },
            K::RepeatingSection { "Rows", true },
            K::RepeatingSectionItem {},
        };
    }

    TEST(ControlKindJson, EveryKindKeepsAllItsKeysInEveryForm)
    {
        std::string_view const compact[] = {
            R"({"type":"richText"})",
            R"({"type":"text","multiLine":true})",
            R"({"type":"checkBox","checked":true,"checkedChar":"☒","checkedFont":"MS Gothic",)"
            R"("uncheckedChar":"😀","uncheckedFont":""})",
            R"({"type":"comboBox","items":[{"display":"One","value":"1"},{"display":"","value":""}],)"
            R"("lastValue":"1"})",
            R"({"type":"dropDown","items":[],"lastValue":""})",
            R"({"type":"date","fullDate":"2024-05-01T00:00:00Z","format":"M/d/yyyy","lid":"en-US",)"
            R"("calendar":"gregorian","storeAs":"dateTime"})",
            R"({"type":"picture"})",
            R"({"type":"gallery","list":true,"gallery":"Quick Parts","category":"General","unique":true})",
            R"({"type":"repeatingSection","title":"Rows","noInsertDelete":true})",
            R"({"type":"repeatingSectionItem"})",
        };
        auto const kinds = every_kind();
        for (size_t i = 0; i < kinds.size(); ++i) {
            auto const& kind = kinds[i];
            std::string const text = json::to_compact(kind);
            EXPECT_EQ(text, compact[i]);
            EXPECT_EQ(json::count(kind), text.size()) << text;
            EXPECT_EQ(
                json::tree_to_compact(json::to_tree(kind)), json::tree_to_compact(json::parse_tree(text).value()));
            for (auto input : kAllInputs)
                EXPECT_EQ(read_as<ControlKind>(input, text).value(), kind) << text << " via " << input_name(input);
            EXPECT_EQ(json::from_text<ControlKind>(json::to_pretty(kind)).value(), kind);
        }
        // The value tree keeps its keys in byte order.
        EXPECT_EQ(json::tree_to_compact(json::to_tree(ControlKind { K::Date {} })),
            R"({"calendar":"","format":"","fullDate":"","lid":"","storeAs":"","type":"date"})");
    }

    TEST(ControlKindJson, ReadsMissingKeysTagsAndPositions)
    {
        struct Case {
            std::string_view text;
            ControlKind want;
        };
        Case const cases[] = {
            { R"({"type":"text"})", K::Text { false } },
            { R"({"type":"comboBox","items":[]})", K::ComboBox {} },
            { R"({"type":"date"})", K::Date {} },
            { R"({"multiLine":true,"type":"text"})", K::Text { true } },
            { R"({"type":2,"checked":false,"checkedChar":"x","checkedFont":"","uncheckedChar":"o","uncheckedFont":""})",
                K::CheckBox { false, U'x', "", U'o', "" } },
            { R"({"type":"picture","anything":[1,{"a":null}],"multiLine":"no"})", K::Picture {} },
            { R"({"type":"date","multiLine":true})", K::Date {} },
            { R"({"type":"richText","type2":1})", K::RichText {} },
            { R"(["dropDown",[]])", K::DropDown {} },
            { R"(["dropDown",[],"b"])", K::DropDown { {}, "b" } },
            { R"(["picture"])", K::Picture {} },
            { R"([6])", K::Picture {} },
            { R"({"type":"comboBox","items":[{"value":"v"},["d"]]})",
                K::ComboBox { { { "", "v" }, { "d", "" } }, "" } },
        };
        for (auto const& c : cases)
            for (auto input : kAllInputs)
                EXPECT_EQ(read_as<ControlKind>(input, c.text).value(), c.want)
                    << c.text << " via " << input_name(input);
    }

    TEST(ControlKindJson, RefusesWhatTheFormDoesNotAllow)
    {
        struct Case {
            std::string_view text;
            std::string_view error; // a part of the error text
        };
        Case const cases[] = {
            { R"("richText")", "expected internally tagged enum ControlKind" },
            { "null", "expected internally tagged enum ControlKind" },
            { R"({"multiLine":true})", "missing field `type`" },
            { R"({"type":"text","type":"text"})", "duplicate field `type`" },
            { R"({"type":"RichText"})", "unknown variant `RichText`, expected one of `richText`, `text`, `checkBox`" },
            { R"({"type":10})", "invalid value" },
            { R"({"type":-1})", "expected variant identifier" },
            { R"({"type":1.0})", "expected variant identifier" },
            { R"({"type":"comboBox"})", "missing field `items`" },
            { R"({"type":2,"checked":true})", "missing field `checkedChar`" },
            { R"({"type":"checkBox","checked":true,"checkedChar":"","checkedFont":"","uncheckedChar":"o",)"
              R"("uncheckedFont":""})",
                "expected a character" },
            { R"({"type":"checkBox","checked":true,"checkedChar":"ab","checkedFont":"","uncheckedChar":"o",)"
              R"("uncheckedFont":""})",
                "expected a character" },
            { R"({"type":"date","fullDate":null})", "expected a string" },
            { R"({"type":"text","multiLine":true,"multiLine":false})", "duplicate field `multiLine`" },
            { R"({"type":"comboBox","items":[1]})", "expected struct ListItem" },
            { R"({"type":"comboBox","items":[["a","b","c"]]})", "" },
            { R"(["dropDown",[],"b","c"])", "" },
            { R"(["picture",1])", "" },
            { R"(["comboBox"])", "struct variant ControlKind::ComboBox with 2 elements" },
            { R"([])", "" },
        };
        for (auto const& c : cases)
            for (auto input : kAllInputs) {
                if (input == Input::Tree && c.error.starts_with("duplicate"))
                    continue; // a value tree keeps one member of a name
                std::string const error = error_of<ControlKind>(input, c.text);
                EXPECT_NE(error, "") << c.text << " via " << input_name(input);
                EXPECT_NE(error.find(c.error), std::string::npos)
                    << c.text << " via " << input_name(input) << ": " << error;
            }
    }

    TEST(ControlKindJson, DefaultPlaceholderByKind)
    {
        std::string_view const want[] = { "Type here.", "Type here.", "", "Pick an option.", "Pick an option.",
            "Pick a date.", "", "Type here.", "", "" };
        auto const kinds = every_kind();
        for (size_t i = 0; i < kinds.size(); ++i)
            EXPECT_EQ(default_placeholder(kinds[i]), want[i]) << kinds[i].type();
    }

}
}
