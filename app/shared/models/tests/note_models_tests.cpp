#include "app/shared/models/models.h"

#include <gtest/gtest.h>

using namespace tessarin::models;

namespace {

Json parse(char const* text) { return Json::parse(text); }

Json anchor()
{
    return parse(
        R"({"start_page":3,"start_char_index":10,"end_page":3,"end_char_index":20,"selected_text":"Pasal 1"})");
}

Json note()
{
    return parse(R"({"id":"n1","regulation_id":"r1","note":"catatan","page":2,
        "created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-02T00:00:00Z"})");
}

TEST(RegulationNoteReader, LegacyShapes)
{
    Json legacy = note();
    legacy["pdf_text_ranges"] = anchor();
    auto const fromRanges = RegulationNote::fromJson(legacy);
    ASSERT_TRUE(fromRanges);
    ASSERT_TRUE(fromRanges->pdfSelection);
    EXPECT_EQ(fromRanges->pdfSelection->selectedText, QStringLiteral("Pasal 1"));
    EXPECT_EQ(fromRanges->pdfSelection->anchorVersion, 1);

    legacy["pdf_text_ranges"] = nullptr;
    legacy["pdf_selection"] = nullptr;
    auto const none = RegulationNote::fromJson(legacy);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->pdfSelection);

    for (char const* wrapper : { "pdf_selection", "pdf_text_ranges" }) {
        Json nested = note();
        nested["pdf_selection"] = Json::object({ { wrapper, anchor() } });
        auto const read = RegulationNote::fromJson(nested);
        ASSERT_TRUE(read && read->pdfSelection) << wrapper;
        EXPECT_EQ(read->pdfSelection->startPage, 3);
    }

    Json numericId = note();
    numericId["regulation_id"] = 42;
    EXPECT_EQ(RegulationNote::fromJson(numericId)->regulationId, QStringLiteral("42"));
    numericId["regulation_id"] = 4.2;
    EXPECT_FALSE(RegulationNote::fromJson(numericId));

    Json delta = note();
    delta["note_delta"] = parse(R"([{"insert": "a\n"}])");
    EXPECT_EQ(RegulationNote::fromJson(delta)->noteDelta, QStringLiteral(R"([{"insert":"a\n"}])"));
    delta["note_delta"] = 3;
    EXPECT_FALSE(RegulationNote::fromJson(delta));
}

TEST(RegulationNoteReader, CallersObjectIsUnchanged)
{
    Json legacy = note();
    legacy["regulation_id"] = 42;
    legacy["pdf_text_ranges"] = anchor();
    legacy["note_delta"] = parse(R"([{"insert":"x\n"}])");
    Json const before = legacy;
    ASSERT_TRUE(RegulationNote::fromJson(legacy));
    EXPECT_EQ(legacy, before);
}

TEST(RegulationNoteReader, AnchorPlausibilityAndStrictness)
{
    struct Case {
        char const* name;
        char const* key;
        Json value;
        bool noteOk;
        bool hasAnchor;
    };
    Case const cases[] = {
        { "plain", nullptr, nullptr, true, true },
        { "empty selected text", "selected_text", "", true, false },
        { "start page as text", "start_page", "3", true, false },
        { "end index missing", "end_char_index", nullptr, true, false },
        { "prefix a number", "prefix", 5, false, false },
        { "anchor version 2.9", "anchor_version", 2.9, true, true },
        { "anchor version text", "anchor_version", "2", false, false },
    };
    for (auto const& c : cases) {
        Json a = anchor();
        if (c.key) {
            if (c.value.is_null())
                a.erase(c.key);
            else
                a[c.key] = c.value;
        }
        Json n = note();
        n["pdf_selection"] = a;
        auto const read = RegulationNote::fromJson(n);
        ASSERT_EQ(read.has_value(), c.noteOk) << c.name;
        if (read) {
            EXPECT_EQ(read->pdfSelection.has_value(), c.hasAnchor) << c.name;
        }
    }
    Json n = note();
    n["pdf_selection"] = anchor();
    n["pdf_selection"]["anchor_version"] = 2.9;
    EXPECT_EQ(RegulationNote::fromJson(n)->pdfSelection->anchorVersion, 2);
    n["pdf_selection"] = "not an object";
    EXPECT_FALSE(RegulationNote::fromJson(n)->pdfSelection);
}

TEST(RegulationNoteReader, PageKindAndRequiredKeys)
{
    Json n = note();
    n["page"] = 3.9;
    auto const read = RegulationNote::fromJson(n);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->page, 3);
    EXPECT_EQ(read->kind, QStringLiteral("note"));
    n.erase("page");
    EXPECT_FALSE(RegulationNote::fromJson(n));
    for (char const* key : { "id", "regulation_id", "note", "created_at", "updated_at" }) {
        Json missing = note();
        missing.erase(key);
        EXPECT_FALSE(RegulationNote::fromJson(missing)) << key;
    }
    Json badDate = note();
    badDate["created_at"] = "2024-01-01T25:00:00Z";
    auto const failed = RegulationNote::fromJson(badDate);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, ModelErrorKind::Format);
    Json badRegulation = note();
    badRegulation["regulation"] = parse(R"({"id":"r1"})");
    EXPECT_FALSE(RegulationNote::fromJson(badRegulation));
}

TEST(RegulationNoteWriter, OrderNullAnchorAndRoundTrip)
{
    auto const read = RegulationNote::fromJson(note());
    ASSERT_TRUE(read);
    Json const written = toJson(*read);
    std::vector<std::string> keys;
    for (auto const& [key, value] : written.items())
        keys.push_back(key);
    std::vector<std::string> const expected { "id", "regulation_id", "title", "note", "note_delta", "page",
        "created_at", "updated_at", "link_index", "link_source", "color", "document_key", "source_file_id", "kind",
        "pdf_selection", "regulation" };
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(written["pdf_selection"].is_null());
    EXPECT_EQ(*RegulationNote::fromJson(written), *read);

    // An anchor with an empty selected text is written but dropped on the way back.
    RegulationNote withAnchor = *read;
    withAnchor.pdfSelection = PdfSelectionPayload {};
    Json const out = toJson(withAnchor);
    EXPECT_EQ(out["pdf_selection"]["selected_text"], "");
    EXPECT_FALSE(RegulationNote::fromJson(out)->pdfSelection);
}

TEST(EntityRecord, Rules)
{
    auto const bare = Entity::fromRecord(parse(R"({})"), QStringLiteral("e1"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->id, QStringLiteral("e1"));
    EXPECT_EQ(bare->name, QString());

    auto const both
        = Entity::fromRecord(parse(R"({"about":"A","description":"B","type":"x","is_following":true})"), {});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->description, QStringLiteral("A"));
    EXPECT_EQ(both->about, QStringLiteral("A"));
    EXPECT_FALSE(both->type);
    EXPECT_FALSE(both->isFollowing);

    auto const onlyDescription = Entity::fromRecord(parse(R"({"description":"B"})"), {});
    EXPECT_EQ(onlyDescription->description, QStringLiteral("B"));
    EXPECT_FALSE(onlyDescription->about);

    auto const rights
        = Entity::fromRecord(parse(R"({"rights":["baca",5,null,true,{"a":1},[1,"x"]],"followers_count":12.7})"), {});
    ASSERT_TRUE(rights);
    QList<QString> const expected { "baca", "5", "null", "true", R"({"a":1})", R"([1,"x"])" };
    EXPECT_EQ(rights->rights, expected);
    EXPECT_EQ(rights->followersCount, 12);

    EXPECT_FALSE(Entity::fromRecord(parse(R"({"rights":null})"), {})->rights);
    EXPECT_FALSE(Entity::fromRecord(parse(R"({"rights":"baca"})"), {}));
    EXPECT_FALSE(Entity::fromRecord(parse(R"({"followers_count":"12"})"), {}));
    EXPECT_FALSE(Entity::fromRecord(parse(R"({"link_logo":1})"), {}));
    auto const badAbout = Entity::fromRecord(parse(R"({"about":5,"description":"B"})"), {});
    ASSERT_FALSE(badAbout);
    EXPECT_EQ(badAbout.error().path, QStringLiteral("about"));

    Json const written = toJson(*bare);
    EXPECT_TRUE(written.contains("type") && written["type"].is_null());
    EXPECT_TRUE(written.contains("is_following") && written["is_following"].is_null());
    EXPECT_NE(*bare, withField(*bare, &Entity::isFollowing, false));
}

TEST(TopicNoteReader, LenientAnchorAndDefaults)
{
    Json n = parse(R"({"id":"t1","topic_id":"c1","note":"isi",
        "created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})");
    auto const plain = _topicNoteFromJson(n);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->page, 0);
    EXPECT_EQ(plain->kind, QStringLiteral("note"));

    struct Case {
        char const* name;
        Json selection;
        bool hasAnchor;
    };
    Json wrapped = Json::object({ { "pdf_text_ranges", anchor() } });
    Json emptyText = anchor();
    emptyText["selected_text"] = "";
    Json textPage = anchor();
    textPage["start_page"] = "3";
    Json badPrefix = anchor();
    badPrefix["prefix"] = 5; // fails the strict anchor reader: only the anchor is dropped here
    Case const cases[] = {
        { "wrapped", wrapped, true },
        { "empty text", emptyText, false },
        { "page as text", textPage, false },
        { "bad prefix", badPrefix, false },
        { "a list", parse("[1]"), false },
    };
    for (auto const& c : cases) {
        Json withSelection = n;
        withSelection["pdf_selection"] = c.selection;
        auto const read = _topicNoteFromJson(withSelection);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->pdfSelection.has_value(), c.hasAnchor) << c.name;
    }

    struct PageCase {
        Json page;
        bool ok;
        Integer expected;
    };
    PageCase const pages[] = { { 3.7, true, 3 }, { nullptr, true, 0 }, { "3", false, 0 } };
    for (auto const& p : pages) {
        Json withPage = n;
        withPage["page"] = p.page;
        auto const read = _topicNoteFromJson(withPage);
        ASSERT_EQ(read.has_value(), p.ok) << p.page.dump();
        if (read) {
            EXPECT_EQ(read->page, p.expected);
        }
    }

    Json delta = n;
    delta["note_delta"] = parse(R"([{"insert":"x\n"}])");
    EXPECT_EQ(_topicNoteFromJson(delta)->noteDelta, QStringLiteral(R"([{"insert":"x\n"}])"));
    delta["note_delta"] = 1;
    EXPECT_FALSE(_topicNoteFromJson(delta));
}

TEST(CollectionModels, WritersAndPageEquality)
{
    Topic topic;
    topic.id = QStringLiteral("c1");
    topic.title = QStringLiteral("Koleksi");
    Json const written = toJson(topic);
    EXPECT_TRUE(written.contains("created_at") && written["created_at"].is_null());

    Topics item { QStringLiteral("c1"), QStringLiteral("Koleksi"), {}, {}, {}, true };
    QList<Topics> first { item };
    QList<Topics> second;
    second.append(item);
    TopicsResponse const a { first, Pagination { 1, 1, 20 } };
    TopicsResponse const b { second, Pagination { 1, 1, 20 } };
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, (TopicsResponse { second, Pagination { 2, 1, 20 } }));
    EXPECT_EQ(_topicPdfSelectionToJson(std::nullopt), Json(nullptr));
}

} // namespace
