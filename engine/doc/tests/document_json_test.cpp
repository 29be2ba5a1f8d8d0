// The native JSON document: its written form, what the reader accepts, and round trips.

#include "document_test_util.h"
#include "json_test_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using ::testing::HasSubstr;
    using testing::para;

    std::vector<std::string> top_keys(std::string const& compact)
    {
        auto tree = json::parse_content(compact);
        std::vector<std::string> keys;
        if (tree)
            for (auto const& e : tree->map)
                keys.push_back(e.key.s);
        return keys;
    }

    std::string read_error(std::string_view text)
    {
        auto r = read_document(text);
        return r ? std::string() : r.error().message();
    }

    // A document with something in every field.
    Document full()
    {
        Document doc;
        SectionProps section = doc.lastSection;
        section.gutter = 1;
        Paragraph broken = Paragraph::with_text("first section", CharProps {});
        broken.section = section;
        doc.body = { para_block(std::move(broken)), testing::table({ { { para("cell") }, { para("\xC3\xA9") } } }),
            para("end") };
        doc.add_part(PartKind::Header, { para("head") });
        uint32_t box = doc.add_part(PartKind::TextBox, {});
        doc.parts.at(box).body.autoFit = true;
        doc.parts.at(box).body.inset = std::array<uint32_t, 4> { 1, 2, 3, 4 };
        doc.comments[4].author = "A";
        doc.revisions.push_back(Revision {});
        doc.settings.evenOddHeaders = true;
        doc.core.title = "Title";
        doc.core.revision = 3;
        doc.sources.push_back(Source {});
        doc.set_custom_prop("Client", "ACME");
        doc.footnoteSeparators.separator = BlockList { para("") };
        doc.add_media({ 0, 255, 10 }, "png");
        doc.passthrough["customXml/item1.xml"] = std::make_shared<Bytes const>(Bytes { 'x' });
        BuildingBlock cover;
        cover.name = "Cover";
        cover.types = { "coverPg" };
        cover.blocks = { para("cover text") };
        doc.glossary.push_back(cover);
        return doc;
    }

    TEST(DocumentJson, NewDocumentWritesTheElevenKeys)
    {
        std::string const text = json::to_compact(Document());
        EXPECT_EQ(top_keys(text),
            (std::vector<std::string> { "body", "lastSection", "parts", "styles", "numbering", "comments", "revisions",
                "settings", "core", "sources", "customProps" }));
        EXPECT_THAT(text, HasSubstr(R"("body":[{"kind":"para","text":"","runs":[]}])"));
    }

    TEST(DocumentJson, RoundTrip)
    {
        Document const doc = full();
        std::string const text = write_document(doc);
        EXPECT_EQ(top_keys(json::to_compact(doc)),
            (std::vector<std::string> { "body", "lastSection", "parts", "styles", "numbering", "comments", "revisions",
                "settings", "core", "sources", "customProps", "footnoteSeparators", "media", "passthrough",
                "glossary" }));
        EXPECT_THAT(text, HasSubstr("\n  \"body\": [\n    {\n      \"kind\": \"para\""));
        EXPECT_THAT(text, HasSubstr(R"("image1.png": "AP8K")"));

        auto back = read_document(text);
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_TRUE(back->same_content(doc));
        EXPECT_EQ(write_document(*back), text);
        // Parts come back under their ids, each paragraph with a stamp of its own.
        EXPECT_EQ(back->parts.size(), 2u);
        EXPECT_NE(back->body[2]->para()->rev, doc.body[2]->para()->rev);
    }

    TEST(DocumentJson, ReadDefaultsAndForms)
    {
        auto empty = read_document("{}");
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->same_content(Document()));

        // A key that differs only in case is ignored, with its value.
        auto cased = read_document(R"({"Body":[{"kind":"para","text":"x","runs":[{"len":1}]}],"extra":{"a":[1,2]}})");
        ASSERT_TRUE(cased);
        EXPECT_EQ(cased->body.size(), 1u);
        EXPECT_EQ(cased->body[0]->para()->text, "");

        auto parts
            = read_document(R"({"parts":{"7":{"kind":"header","blocks":[]},"2":{"kind":"footer","blocks":[]}}})");
        ASSERT_TRUE(parts);
        EXPECT_TRUE(parts->parts.contains(7));
        EXPECT_LT(json::to_compact(*parts).find(R"("2":)"), json::to_compact(*parts).find(R"("7":)"));

        // The positional form: all sixteen fields, or a prefix of them.
        auto array16 = read_document(R"([[],{},{},{},{},{},[],{},{},[],[],{},{},{},{},[]])");
        ASSERT_TRUE(array16) << array16.error().message();
        EXPECT_TRUE(array16->body.empty());
        auto array3 = read_document(
            R"([[{"kind":"para","text":"p","runs":[{"len":1}]}],{"gutter":1},{"1":{"kind":"header","blocks":[]}}])");
        ASSERT_TRUE(array3);
        EXPECT_EQ(array3->body[0]->para()->text, "p");
        EXPECT_EQ(array3->lastSection.gutter, 1);
        EXPECT_TRUE(array3->parts.contains(1));
        EXPECT_EQ(*array3->styles, StyleSheet::builtin()); // the rest as in a new document
        EXPECT_THAT(
            read_error(R"([[],{},{},{},{},{},[],{},{},[],[],{},{},{},{},[],1])"), HasSubstr("trailing characters"));
    }

    TEST(DocumentJson, ByteStores)
    {
        auto as_text = read_document(R"({"media":{"a.png":"aGk="}})");
        auto as_array = read_document(R"({"media":{"a.png":[104,105]}})");
        ASSERT_TRUE(as_text && as_array);
        EXPECT_EQ(*as_text->media.at("a.png"), (Bytes { 'h', 'i' }));
        EXPECT_TRUE(same_bytes(as_text->media, as_array->media));

        auto repeated = read_document(R"({"passthrough":{"p":"AA==","p":"AQ=="}})");
        ASSERT_TRUE(repeated);
        EXPECT_EQ(*repeated->passthrough.at("p"), (Bytes { 1 }));

        struct Case {
            std::string text;
            std::string error;
        };
        Case const cases[] = {
            { R"({"media":{"a.png":"aGk"}})", "bytes are not valid base64: " },
            { R"({"media":{"a.png":"aG k="}})", "bytes are not valid base64: " },
            { R"({"media":{"a.png":5}})", "expected base64 text or an array of bytes" },
            { R"({"media":{"a.png":[256]}})", "expected u8" },
            { R"({"media":[]})", "expected a map of part names to base64 text or byte arrays" },
        };
        for (auto const& c : cases)
            EXPECT_THAT(read_error(c.text), HasSubstr(c.error)) << c.text;
    }

    TEST(DocumentJson, Errors)
    {
        struct Case {
            std::string text;
            std::string error;
        };
        Case const cases[] = {
            { R"({"body":[],"body":[]})", "duplicate field `body`" },
            { R"({} x)", "trailing characters" },
            { R"(7)", "expected struct Document" },
            { R"()", "EOF while parsing a value" },
            { R"({"body":[{"kind":"para","text":"","runs":[]}],"parts":{"1":{"kind":"nope","blocks":[]}}})",
                "unknown variant `nope`" },
            { R"({"styles":7})", "expected struct StyleSheet" },
            { R"({"core":{"revision":-1}})", "expected u32" },
        };
        for (auto const& c : cases)
            EXPECT_THAT(read_error(c.text), HasSubstr(c.error)) << c.text;
        EXPECT_THAT(read_error(R"({"body":5})"), HasSubstr("at line 1 column"));
    }

    // Builds a document whose body holds `levels` tables nested in cells.
    std::string nested_tables(int levels)
    {
        Document doc;
        BlockList inner { para("x") };
        for (int i = 0; i < levels; ++i)
            inner = { testing::table({ { { inner } } }) };
        doc.body = inner;
        return json::to_compact(doc);
    }

    // A body of `levels` tables nested in cells, written by hand.
    std::string nested_table_text(int levels)
    {
        std::string text = R"({"kind":"para","text":"x","runs":[{"len":1}]})";
        for (int i = 0; i < levels; ++i)
            text = R"({"kind":"table","grid":[72],"rows":[{"cells":[{"blocks":[)" + text + "]}]}]}";
        return R"({"body":[)" + text + "]}";
    }

    int table_levels(BlockList const& blocks)
    {
        int deepest = 0;
        for (auto const& b : blocks)
            if (Table const* t = b->table())
                for (auto const& row : t->rows)
                    for (auto const& cell : row.cells)
                        deepest = std::max(deepest, 1 + table_levels(cell.blocks));
        return deepest;
    }

    TEST(DocumentJson, TableNestingIsBounded)
    {
        // Eighteen levels read; a nineteenth is refused, though the text is well inside the
        // JSON reader's depth limit.
        auto deepest = read_document(nested_table_text(18));
        ASSERT_TRUE(deepest) << deepest.error().message();
        EXPECT_EQ(table_levels(deepest->body), 18);
        EXPECT_THAT(read_error(nested_table_text(19)), HasSubstr("tables nested more than 18 deep"));
        // The writer keeps to the same limit: tables below the eighteenth level are written
        // as their paragraphs, so the document reads back.
        auto back = read_document(nested_tables(21));
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(table_levels(back->body), 18);
    }

    TEST(DocumentJson, BlockCountIsBounded)
    {
        // Blocks in cells, parts, separators and the glossary count too: 3 in the body, 2 in
        // the cells, 2 in the parts, 1 separator, 1 glossary entry.
        std::string const text = json::to_compact(full());
        uint64_t const blocks = 9;
        EXPECT_TRUE(read_document(text, blocks));
        auto refused = read_document(text, blocks - 1);
        ASSERT_FALSE(refused);
        EXPECT_THAT(refused.error().message(), HasSubstr("more than 8 blocks"));
        // The budget belongs to one read: reading blocks outside it is not limited.
        EXPECT_TRUE(json::from_text<BlockList>(R"([["para","",[]],["para","",[]]])"));
    }

    TEST(DocumentJson, KeptMarkupAndMediaIndexAreNotSaved)
    {
        Document doc = full();
        ASSERT_GT(doc.mediaIndex.knownCount, 0u);
        auto back = read_document(write_document(doc));
        ASSERT_TRUE(back);
        EXPECT_FALSE(back->kept);
        EXPECT_EQ(back->mediaIndex.knownCount, 0u);
        EXPECT_EQ(back->mediaIndex.nextNumber, 0u);
        // The index is rebuilt at the next addition.
        EXPECT_EQ(back->add_media({ 0, 255, 10 }, "png"), "image1.png");
    }

}
}
