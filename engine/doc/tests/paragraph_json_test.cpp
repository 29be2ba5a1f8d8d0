#include "engine/doc/para/paragraph_json.h"
#include "json_test_util.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace doc::testing;

    std::string const kPh(kObjectPlaceholder);

    Paragraph rich()
    {
        CharProps bold;
        bold.bold = true;
        auto p = Paragraph::with_text("Hi there", bold);
        CharProps italic;
        italic.italic = true;
        (void)p.format(3, 8, [&](CharProps& c) { c = italic; });
        (void)p.insert_object(
            2, InlineObject { nlohmann::json { { "kind", "bookmarkStart" }, { "name", "a" } } }, bold);
        p.props.align = Align::Center;
        p.mark.size = 9;
        p.section = SectionProps {};
        p.section->columns.count = 2;
        return p;
    }

    TEST(ParagraphJson, WritesKeysOnlyWhenTheyHoldSomething)
    {
        EXPECT_EQ(json::to_compact(Paragraph {}), "{\"text\":\"\",\"runs\":[]}");
        std::string const text = json::to_compact(rich());
        EXPECT_EQ(text,
            "{\"text\":\"Hi" + kPh
                + " there\",\"runs\":[{\"len\":6,\"props\":{\"bold\":true}},{\"len\":5,\"props\":"
                  "{\"italic\":true}}],\"props\":{\"align\":\"center\"},\"mark\":{\"size\":9.0,\"bold\":true},"
                  "\"objects\":"
                  "[{\"kind\":\"bookmarkStart\",\"name\":\"a\"}],\"section\":"
                + json::to_compact(*rich().section) + "}");
        EXPECT_EQ(json::count(rich()), text.size());
        // The section is written by its own record (tested with it); here only its place.
        Paragraph plain = rich();
        plain.section.reset();
        EXPECT_NE(
            json::to_pretty(rich()).find("\n  \"section\": {\n    \"start\": \"nextPage\",\n"), std::string::npos);
        EXPECT_EQ(json::to_pretty(plain),
            R"({
  "text": "Hi)" + kPh
                + R"( there",
  "runs": [
    {
      "len": 6,
      "props": {
        "bold": true
      }
    },
    {
      "len": 5,
      "props": {
        "italic": true
      }
    }
  ],
  "props": {
    "align": "center"
  },
  "mark": {
    "size": 9.0,
    "bold": true
  },
  "objects": [
    {
      "kind": "bookmarkStart",
      "name": "a"
    }
  ]
})");
        auto tree = json::to_tree(rich());
        std::vector<std::string> keys;
        for (auto const& [key, value] : tree.items())
            keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string> { "mark", "objects", "props", "runs", "section", "text" }));
        EXPECT_EQ(json::tree_to_compact(json::to_tree(doc::Run { 3, {} })), "{\"len\":3}");
    }

    TEST(ParagraphJson, ReadsBackWithAFreshStamp)
    {
        for (Input input : kAllInputs) {
            auto a = read_as<Paragraph>(input, json::to_compact(rich()));
            auto b = read_as<Paragraph>(input, json::to_compact(rich()));
            ASSERT_TRUE(a) << a.error().message();
            ASSERT_TRUE(b);
            EXPECT_EQ(*a, rich());
            EXPECT_EQ(*a, *b);
            EXPECT_NE(a->rev, b->rev);
            EXPECT_NE(a->rev, 0u);
        }
    }

    TEST(ParagraphJson, ReaderRules)
    {
        struct Case {
            std::string_view text;
            std::string error;
        };
        Case const cases[] = {
            { "{\"text\":\"a\",\"runs\":[],\"whatever\":{\"x\":[1]}}", "" },
            { "{\"text\":\"\",\"runs\":[],\"section\":null}", "" },
            { "[\"ab\",[]]", "" },
            { "{\"runs\":[]}", "missing field `text`" },
            { "{\"text\":\"\"}", "missing field `runs`" },
            { "{\"text\":\"\",\"runs\":[],\"props\":null}", "invalid type: null, expected struct ParaProps" },
            { "{\"text\":\"\",\"runs\":[],\"mark\":null}", "invalid type: null, expected struct CharProps" },
            { "{\"text\":\"\",\"runs\":[],\"objects\":null}", "invalid type: null, expected a sequence" },
            { "{\"text\":\"\",\"runs\":null}", "invalid type: null, expected a sequence" },
            { "[\"ab\"]", "invalid length 1, expected struct Paragraph with 6 elements" },
            { "5", "invalid type: integer `5`, expected struct Paragraph" },
            { "{\"text\":\"\",\"runs\":[{\"props\":{}}]}", "missing field `len`" },
            { "{\"text\":\"\",\"runs\":[{\"len\":-1}]}", "invalid value: integer `-1`, expected u64" },
            { "{\"text\":\"\",\"runs\":[{\"len\":1.5}]}", "invalid type: floating point `1.5`, expected u64" },
            { "{\"text\":\"\",\"runs\":[{\"len\":\"3\"}]}", "invalid type: string \"3\", expected u64" },
            { "{\"text\":\"\",\"runs\":[[]]}", "invalid length 0, expected struct Run with 2 elements" },
            { "{\"text\":\"\",\"runs\":[\"x\"]}", "invalid type: string \"x\", expected struct Run" },
        };
        for (Input input : kAllInputs)
            for (auto const& c : cases)
                EXPECT_EQ(error_of<Paragraph>(input, c.text), c.error) << input_name(input) << " " << c.text;
        EXPECT_NE(error_of<Paragraph>(Input::Text, "[\"a\",[],{},{},[],null,1]"), "");
        EXPECT_EQ(
            error_of<Paragraph>(Input::Text, "{\"text\":\"\",\"text\":\"\",\"runs\":[]}"), "duplicate field `text`");
        EXPECT_EQ(error_of<Paragraph>(Input::Content, "{\"section\":null,\"section\":null,\"text\":\"\",\"runs\":[]}"),
            "duplicate field `section`");
        auto run = json::from_text<Paragraph>("{\"text\":\"ab\",\"runs\":[{\"len\":2}]}");
        ASSERT_TRUE(run);
        EXPECT_TRUE(run->runs.at(0).props.is_empty());
    }

    TEST(ParagraphJson, PlaceholdersAndObjectsMustPairUp)
    {
        std::string const two_placeholders
            = "{\"text\":\"" + kPh + "x" + kPh + "\",\"runs\":[],\"objects\":[{\"kind\":\"a\"}]}";
        for (Input input : kAllInputs) {
            EXPECT_EQ(error_of<Paragraph>(input, two_placeholders),
                "invalid value: the text holds 2 object placeholders but \"objects\" lists 1, expected one object per "
                "placeholder")
                << input_name(input);
            EXPECT_NE(error_of<Paragraph>(input, "{\"text\":\"x\",\"runs\":[],\"objects\":[{\"kind\":\"a\"}]}"), "");
            EXPECT_EQ(error_of<Paragraph>(input, "{\"text\":\"x\",\"runs\":[],\"objects\":[5]}"),
                "invalid type: integer `5`, expected struct InlineObject");
        }
    }

    TEST(InlineKindsJson, SpellingsAndOoxml)
    {
        for (Input input : { Input::Content, Input::Text }) {
            EXPECT_EQ(error_of<NoteKind>(input, "\"Footnote\""),
                "unknown variant `Footnote`, expected `footnote` or `endnote`");
            EXPECT_EQ(read_as<NoteKind>(input, "{\"endnote\":null}"), NoteKind::Endnote);
        }
        // Buffered content also takes an empty object as the one key's value; text and value
        // trees take null only.
        EXPECT_EQ(read_as<NoteKind>(Input::Content, "{\"footnote\":{}}"), NoteKind::Footnote);
        EXPECT_EQ(error_of<NoteKind>(Input::Text, "{\"footnote\":{}}"), "invalid type: map, expected unit");
        EXPECT_EQ(error_of<NoteKind>(Input::Tree, "{\"footnote\":{}}"), "invalid type: map, expected unit");
        for (Input input : kAllInputs) {
            EXPECT_EQ(error_of<NoteKind>(input, "{\"footnote\":{\"a\":null}}"), "invalid type: map, expected unit")
                << input_name(input);
            EXPECT_EQ(error_of<NoteKind>(input, "{\"footnote\":null,\"endnote\":null}"),
                input == Input::Text ? "expected value" : "invalid value: map, expected map with a single key")
                << input_name(input);
            EXPECT_EQ(error_of<NoteKind>(input, "{}"),
                input == Input::Text ? "expected value" : "invalid value: map, expected map with a single key")
                << input_name(input);
        }
        EXPECT_EQ(read_as<ShapeKind>(Input::Tree, "\"star\""), ShapeKind::Star);
        EXPECT_EQ(read_as<ShapeKind>(Input::Tree, "{\"star\":null}"), ShapeKind::Star);
        EXPECT_NE(error_of<ShapeKind>(Input::Tree, "{\"star\":{}}"), "");
        EXPECT_EQ(error_of<ShapeKind>(Input::Tree, "{}"), "invalid value: map, expected map with a single key");
        EXPECT_EQ(json::to_compact(RubyAlign::RightVertical), "\"rightVertical\"");
        EXPECT_EQ(ruby_align_from_ooxml("rightVertical"), RubyAlign::RightVertical);
        EXPECT_EQ(ruby_align_from_ooxml("RightVertical"), std::nullopt);
        EXPECT_EQ(ruby_align_from_ooxml("right "), std::nullopt);
        EXPECT_EQ(ruby_align_from_ooxml(""), std::nullopt);
        EXPECT_EQ(ptab_base_from_ooxml("margins"), std::nullopt);
        EXPECT_EQ(ptab_align_from_ooxml("center"), PTabAlign::Center);
    }

}
}
