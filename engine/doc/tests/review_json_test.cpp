#include "engine/doc/controls/review.h"
#include "engine/doc/root/document_json.h"

#include "engine/doc/tests/json_test_util.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using testing::Input;
    using testing::input_name;
    using testing::kAllInputs;
    using testing::read_as;

    TEST(CommentJson, ParentAlwaysExtensionIdsWhenPresent)
    {
        struct Case {
            Comment comment;
            std::string_view text;
        };
        Case const cases[] = {
            { Comment {}, R"({"author":"","initials":"","date":"","parent":null,"resolved":false,"part":0})" },
            { Comment { "Ana", "A", "2024-05-01T09:30:00Z", 4, true, 9, "", std::nullopt },
                R"({"author":"Ana","initials":"A","date":"2024-05-01T09:30:00Z","parent":4,"resolved":true,)"
                R"("part":9,"durableId":""})" },
            { Comment { "", "", "", std::nullopt, false, 0, "1A2B", "2024-05-01T09:30:00Z" },
                R"({"author":"","initials":"","date":"","parent":null,"resolved":false,"part":0,)"
                R"("durableId":"1A2B","dateUtc":"2024-05-01T09:30:00Z"})" },
        };
        for (auto const& c : cases) {
            EXPECT_EQ(json::to_compact(c.comment), c.text);
            for (auto input : kAllInputs)
                EXPECT_EQ(read_as<Comment>(input, c.text).value(), c.comment) << c.text << " via " << input_name(input);
        }
        for (auto input : kAllInputs) {
            for (auto text : { "{}", "[]", R"({"parent":null,"durableId":null,"dateUtc":null,"x":1})" })
                EXPECT_EQ(read_as<Comment>(input, text).value(), Comment {}) << text;
            EXPECT_EQ(read_as<Comment>(input, R"(["a","b","c",7])").value(),
                (Comment { "a", "b", "c", 7, false, 0, std::nullopt, std::nullopt }));
            for (auto text : { R"({"parent":-1})", R"({"part":4294967296})", R"({"resolved":"no"})",
                     "[\"\",\"\",\"\",null,false,0,null,null,1]", "1" })
                EXPECT_NE(error_of<Comment>(input, text), "") << text << " via " << input_name(input);
        }
        EXPECT_NE(error_of<Comment>(Input::Text, "1").find("struct Comment"), std::string::npos);
        EXPECT_NE(error_of<Comment>(Input::Text, R"({"author":"a","author":"b"})").find("duplicate field `author`"),
            std::string::npos);
    }

    TEST(RevisionJson, KindsMoveNameAndDefaults)
    {
        struct Case {
            std::string_view text;
            Revision want;
        };
        Case const cases[] = {
            { "{}", Revision {} },
            { "[]", Revision {} },
            { R"({"kind":"delete","author":"B"})", Revision { RevisionKind::Delete, "B", "", std::nullopt } },
            { R"({"kind":{"delete":null}})", Revision { RevisionKind::Delete, "", "", std::nullopt } },
            { R"(["format","C","d","m1"])", Revision { RevisionKind::Format, "C", "d", "m1" } },
            { R"({"move_name":null})", Revision {} },
        };
        for (auto const& c : cases)
            for (auto input : kAllInputs)
                EXPECT_EQ(read_as<Revision>(input, c.text).value(), c.want) << c.text << " via " << input_name(input);
        EXPECT_EQ(json::to_compact(Revision {}), R"({"kind":"insert","author":"","date":""})");
        EXPECT_EQ(json::to_compact(Revision { RevisionKind::Insert, "", "", "m" }),
            R"({"kind":"insert","author":"","date":"","move_name":"m"})");
        for (auto input : kAllInputs) {
            std::string const error = error_of<Revision>(input, R"({"kind":"move"})");
            EXPECT_NE(error.find("expected one of `insert`, `delete`, `format`"), std::string::npos) << error;
        }
        EXPECT_NE(error_of<Revision>(Input::Content, R"({"moveName":"m","move_name":"a","move_name":"b"})"), "");
    }

    TEST(BuildingBlockJson, WritesOnlyTheTextsAndListsThatHoldSomething)
    {
        BuildingBlock plain;
        plain.name = "Cover";
        EXPECT_EQ(json::to_compact(plain), R"({"name":"Cover","gallery":"","category":"","blocks":[]})");
        BuildingBlock full = plain;
        full.description = "d";
        full.guid = "{G}";
        full.style = "s";
        full.types = { "bbPlcHdr" };
        full.behaviors = { "content", "p" };
        std::string const text = json::to_compact(full);
        EXPECT_EQ(text,
            R"({"name":"Cover","gallery":"","category":"","description":"d","guid":"{G}","style":"s",)"
            R"("types":["bbPlcHdr"],"behaviors":["content","p"],"blocks":[]})");
        for (auto input : kAllInputs) {
            EXPECT_EQ(read_as<BuildingBlock>(input, text).value(), full) << input_name(input);
            EXPECT_EQ(read_as<BuildingBlock>(input, "{}").value(), BuildingBlock {});
            EXPECT_NE(error_of<BuildingBlock>(input, R"({"types":"a"})"), "");
        }
        EXPECT_NE(error_of<BuildingBlock>(Input::Text, "1").find("struct BuildingBlock"), std::string::npos);
    }

    TEST(CommentMap, KeysInNumericOrderCanonicalAndLaterWins)
    {
        CommentMap comments;
        comments[10].author = "ten";
        comments[2].author = "two";
        std::string const text = json::to_compact(comments);
        EXPECT_EQ(text.find(R"("2":)"), 1u);
        EXPECT_LT(text.find(R"("2":)"), text.find(R"("10":)"));
        for (auto input : kAllInputs) {
            EXPECT_EQ(read_as<CommentMap>(input, text).value(), comments) << input_name(input);
            auto twice = read_as<CommentMap>(input, R"({"3":{"author":"a"},"3":{"author":"b"}})");
            if (input != Input::Tree) { // a value tree keeps one member of a name
                ASSERT_TRUE(twice) << input_name(input);
                EXPECT_EQ(twice->at(3).author, "b");
            }
            EXPECT_EQ(read_as<CommentMap>(input, R"({"0":{},"4294967295":{}})").value().size(), 2u);
            for (auto key : { "007", "+7", "-1", "4294967296", "x", "", " 7", "7.0" }) {
                std::string const bad = std::string(R"({")") + key + R"(":{}})";
                EXPECT_NE(error_of<CommentMap>(input, bad), "") << bad << " via " << input_name(input);
            }
        }
    }

    TEST(CommentMap, FreeIdListing)
    {
        CommentMap comments;
        for (uint32_t id : { 7u, 1u, 5u })
            comments[id] = Comment {};
        EXPECT_EQ(free_comment_ids(comments, 5), (std::vector<uint32_t> { 5, 7 }));
        EXPECT_EQ(free_comment_ids(comments, 8), std::vector<uint32_t> {});
        EXPECT_EQ(free_comment_ids(comments, 0), (std::vector<uint32_t> { 1, 5, 7 }));
    }

    TEST(CommentMap, ADocumentWithABadCommentKeyDoesNotOpen)
    {
        Document doc;
        doc.comments[3] = Comment { "A", "", "", std::nullopt, false, 0, std::nullopt, std::nullopt };
        doc.revisions.push_back(Revision { RevisionKind::Delete, "B", "", "mv" });
        auto back = read_document(write_document(doc)).value();
        EXPECT_EQ(back.comments, doc.comments);
        EXPECT_EQ(back.revisions, doc.revisions);
        EXPECT_FALSE(read_document(R"({"comments":{"03":{}}})"));
        EXPECT_FALSE(read_document(R"({"comments":{"3":{"parent":"1"}}})"));
    }

}
}
