#include "engine/doc/section/settings.h"

#include "engine/doc/tests/json_test_util.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using testing::Input;
    using testing::input_name;
    using testing::kAllInputs;
    using testing::read_as;

    TEST(CorePropsJson, FormsAndErrors)
    {
        EXPECT_EQ(json::to_compact(CoreProps {}),
            R"({"title":"","subject":"","creator":"","keywords":"","description":"","category":"",)"
            R"("lastModifiedBy":"","created":"","modified":"","revision":0})");
        for (auto input : kAllInputs) {
            EXPECT_EQ(read_as<CoreProps>(input, "{}").value(), CoreProps {});
            EXPECT_EQ(read_as<CoreProps>(input, "[]").value(), CoreProps {});
            EXPECT_EQ(read_as<CoreProps>(input, R"(["T"])").value().title, "T");
            for (auto text : { R"({"title":null})", R"({"revision":-1})", R"({"revision":1.5})",
                     R"({"revision":4294967296})", "[\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",0,1]", "\"x\"" })
                EXPECT_NE(error_of<CoreProps>(input, text), "") << text << " via " << input_name(input);
        }
        EXPECT_NE(error_of<CoreProps>(Input::Text, "1").find("struct CoreProps"), std::string::npos);
        EXPECT_NE(error_of<CoreProps>(Input::Text, R"({"title":"a","title":"b"})").find("duplicate field `title`"),
            std::string::npos);
    }

    TEST(CustomPropJson, LinkTargetAndUserField)
    {
        struct Case {
            CustomProp prop;
            std::string_view text;
        };
        Case const cases[] = {
            { { "A", "lpwstr", "v", std::nullopt, false }, R"({"name":"A","kind":"lpwstr","value":"v"})" },
            { { "A", "lpwstr", "v", "", false }, R"({"name":"A","kind":"lpwstr","value":"v","linkTarget":""})" },
            { { "A", "bool", "true", "bm", true },
                R"({"name":"A","kind":"bool","value":"true","linkTarget":"bm","odfUserField":true})" },
        };
        for (auto const& c : cases) {
            EXPECT_EQ(json::to_compact(c.prop), c.text);
            for (auto input : kAllInputs)
                EXPECT_EQ(read_as<CustomProp>(input, c.text).value(), c.prop) << c.text;
        }
        for (auto input : kAllInputs) {
            EXPECT_EQ(read_as<CustomProp>(input, "{}").value(), CustomProp {});
            EXPECT_EQ(read_as<CustomProp>(input, "[]").value(), CustomProp {});
            EXPECT_EQ(read_as<CustomProp>(input, R"({"name":"A","pid":{"x":[1]},"linkTarget":null})").value(),
                (CustomProp { "A", "", "", std::nullopt, false }));
            for (auto text : { R"({"odfUserField":1})", R"({"linkTarget":5})", R"({"value":null})",
                     R"(["a","b","c",null,false,1])", "true" })
                EXPECT_NE(error_of<CustomProp>(input, text), "") << text << " via " << input_name(input);
        }
        EXPECT_NE(error_of<CustomProp>(Input::Tree, "true").find("struct CustomProp"), std::string::npos);
    }

    TEST(SourceJson, NineteenTextFields)
    {
        std::string const empty = json::to_compact(Source {});
        EXPECT_EQ(empty,
            R"({"tag":"","kind":"","author":"","corporate":"","title":"","year":"","publisher":"","city":"",)"
            R"("journal":"","volume":"","pages":"","url":"","editor":"","edition":"","issue":"","month":"",)"
            R"("day":"","accessed":"","doi":""})");
        for (auto input : kAllInputs) {
            EXPECT_EQ(read_as<Source>(input, "{}").value(), Source {});
            EXPECT_EQ(read_as<Source>(input, "[]").value(), Source {});
            auto three = read_as<Source>(input, R"(["Smi01","book","Smith, John"])").value();
            EXPECT_EQ(three.tag, "Smi01");
            EXPECT_EQ(three.kind, "book");
            EXPECT_EQ(three.author, "Smith, John");
            EXPECT_EQ(three.doi, "");
            EXPECT_EQ(read_as<Source>(input, R"({"title":"T","extra":[{"a":1}]})").value().title, "T");
            std::string twenty = "[";
            for (int i = 0; i < 20; ++i)
                twenty += i ? ",\"x\"" : "\"x\"";
            twenty += "]";
            for (std::string text : { twenty, std::string(R"({"year":2020})"), std::string(R"({"doi":null})") })
                EXPECT_NE(error_of<Source>(input, text), "") << text << " via " << input_name(input);
        }
        EXPECT_NE(error_of<Source>(Input::Text, "5").find("struct Source"), std::string::npos);

        Source full;
        full.tag = "A";
        full.corporate = "ACME";
        full.accessed = "2024-01-31";
        full.doi = "10.1/x";
        EXPECT_EQ(
            json::from_text<std::vector<Source>>(json::to_pretty(std::vector<Source> { full, Source {} })).value(),
            (std::vector<Source> { full, Source {} }));
    }

    TEST(SourceNames, NameLists)
    {
        EXPECT_EQ(parse_name_list("Smith, John Paul; Doe, Jane"),
            (std::vector<Person> { { "Smith", { "John", "Paul" } }, { "Doe", { "Jane" } } }));
        EXPECT_EQ(parse_name_list(" ;  Smith ,  John ;; "), (std::vector<Person> { { "Smith", { "John" } } }));
        EXPECT_EQ(parse_name_list("Plato"), (std::vector<Person> { { "Plato", {} } }));
        EXPECT_EQ(parse_name_list("John Paul Smith"), (std::vector<Person> { { "Smith", { "John", "Paul" } } }));
        EXPECT_TRUE(parse_name_list("").empty());
        EXPECT_TRUE(parse_name_list(" ; ;").empty());
    }

    TEST(SourceNames, AuthorKeyPrefersCorporateThenFirstFamilyThenTitle)
    {
        struct Case {
            std::string_view corporate;
            std::string_view author;
            std::string_view title;
            std::string_view key;
        };
        Case const cases[] = {
            { "  ACME Corp ", "Smith, John", "Zebra", "acme corp" },
            { "   ", "Émile, Zola; Adams, Ann", "Zebra", "émile" },
            { "", "John Paul Smith", "Zebra", "smith" },
            { "", " ; ", "The Title", "the title" },
            { "", "", "", "" },
        };
        for (auto const& c : cases) {
            Source s;
            s.corporate = std::string(c.corporate);
            s.author = std::string(c.author);
            s.title = std::string(c.title);
            EXPECT_EQ(author_key(s), c.key) << c.author;
            EXPECT_EQ(author_sort_key(s), collate::sort_key(c.key));
        }
        // Bibliographies sort by the keys: accents after the base letter, case ignored.
        Source adams;
        adams.author = "adams, Ann";
        Source eagle;
        eagle.author = "Éagle, Bo";
        Source zola;
        zola.corporate = "Zola Press";
        EXPECT_LT(author_sort_key(adams), author_sort_key(eagle));
        EXPECT_LT(author_sort_key(eagle), author_sort_key(zola));
        Source upper;
        upper.title = "ALPHA";
        Source lower;
        lower.title = "alpha";
        EXPECT_EQ(title_sort_key(upper).primary, title_sort_key(lower).primary);
    }

    TEST(CustomProps, KindVocabulary)
    {
        EXPECT_EQ(kCustomPropKinds.size(), 23u);
        for (auto kind : { "lpwstr", "lpstr", "bstr", "i1", "i2", "i4", "i8", "int", "ui1", "ui2", "ui4", "ui8", "uint",
                 "r4", "r8", "decimal", "cy", "bool", "filetime", "date", "error", "clsid", "raw" })
            EXPECT_TRUE(is_custom_prop_kind(kind)) << kind;
        for (auto kind : { "", "LPWSTR", "vt:lpwstr", "vector", "blob", "string" })
            EXPECT_FALSE(is_custom_prop_kind(kind)) << kind;
    }

    TEST(CustomProps, ByNameIgnoringAsciiCase)
    {
        std::vector<CustomProp> props {
            { "Client", "i4", "7", "bm", false },
            { "Other", "bool", "true", std::nullopt, true },
            { "CLIENT", "lpwstr", "second", std::nullopt, false },
        };
        EXPECT_EQ(find_custom_prop(props, "client"), "7");
        EXPECT_EQ(find_custom_prop(props, "Missing"), std::nullopt);
        // Only ASCII letters fold: "É" and "é" are different names.
        props.push_back({ "Émile", "lpwstr", "x", std::nullopt, false });
        EXPECT_EQ(find_custom_prop(props, "émile"), std::nullopt);

        set_custom_prop(props, "cLiEnT", "Acme");
        EXPECT_EQ(props[0], (CustomProp { "Client", "lpwstr", "Acme", "bm", false }));
        EXPECT_EQ(props[2].value, "second");
        set_custom_prop(props, "New", "v");
        EXPECT_EQ(props.back(), (CustomProp { "New", "lpwstr", "v", std::nullopt, false }));

        EXPECT_TRUE(remove_custom_prop(props, "client"));
        EXPECT_EQ(props.size(), 3u);
        EXPECT_EQ(props[0].name, "Other");
        EXPECT_FALSE(remove_custom_prop(props, "client"));
    }

}
}
