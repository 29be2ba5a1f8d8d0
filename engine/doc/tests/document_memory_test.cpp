// Reading a native document never builds far more memory than its text: hostile texts whose
// paragraphs, runs or buffered values would take many times their size are refused, while
// the densest forms the engine itself writes still read.

#include "engine/base/limits.h"
#include "engine/doc/root/root.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using ::testing::HasSubstr;

    // `count` copies of `item` separated by commas, between `head` and `tail`.
    std::string repeated(std::string_view head, std::string_view item, size_t count, std::string_view tail)
    {
        std::string out(head);
        out.reserve(head.size() + count * (item.size() + 1) + tail.size());
        for (size_t i = 0; i < count; ++i) {
            if (i)
                out += ',';
            out += item;
        }
        out += tail;
        return out;
    }

    TEST(DocumentMemory, ManyRunsInOneParagraphAreRefused)
    {
        // 2 MB of text would make half a million runs of about 570 bytes each.
        std::string const text = repeated(R"({"body":[{"kind":"para","text":"","runs":[)", "[0]", 500'000, "]}]}");
        ASSERT_GT(text.size(), 2'000'000u);
        auto r = read_document(text);
        ASSERT_FALSE(r);
        uint64_t const limit = text.size() * base::limits::kJsonReadBytesPerTextByte;
        EXPECT_EQ(r.error().text,
            "memory limit exceeded: " + std::to_string(text.size()) + " bytes of text may build at most "
                + std::to_string(limit) + " bytes of values");
        // The read stops inside the run list, long before its end.
        ASSERT_TRUE(r.error().at);
        EXPECT_EQ(r.error().at->line, 1u);
        EXPECT_LT(r.error().at->column, text.size() * 3 / 4);
    }

    TEST(DocumentMemory, HostileBlocksAndBufferedValuesAreRefused)
    {
        constexpr size_t n = 100'000;
        struct Case {
            char const* what;
            std::string text;
        };
        Case const cases[] = {
            // Each block of 15 bytes is a paragraph of about 1.3 KB.
            { "paragraphs in their array form", repeated(R"({"body":[)", R"(["para","",[]])", n / 5, "]}") },
            // The members before the tag are buffered: 128 bytes for each number of the grid.
            { "a table read ahead of its tag",
                repeated(R"({"body":[{"grid":[)", "0", n, R"(],"rows":[],"kind":"table"}]})") },
            // A paragraph in a cell of such a table buffers its members again.
            { "a nested block buffered again",
                repeated(R"({"body":[{"rows":[{"cells":[{"blocks":[{"text":"","runs":[],"skipped":[)", "0", n,
                    R"(],"kind":"para"}]}]}],"grid":[72],"kind":"table"}]})") },
            // An inline object kept as a value tree, built from buffered content.
            { "an inline object read ahead of its tag",
                repeated(R"({"body":[{"text":"\uFFFC","runs":[],"objects":[{"kind":"x","list":[)", "0", n,
                    R"(]}],"kind":"para"}]})") },
        };
        for (auto const& c : cases) {
            auto r = read_document(c.text);
            ASSERT_FALSE(r) << c.what;
            EXPECT_THAT(r.error().message(), HasSubstr("memory limit exceeded: ")) << c.what;
            EXPECT_THAT(r.error().message(), HasSubstr(" at line 1 column ")) << c.what;
        }
    }

    TEST(DocumentMemory, DenseDocumentsTheEngineWritesStillRead)
    {
        constexpr size_t n = 20'000;
        struct Case {
            char const* what;
            std::string text;
            size_t blocks;
        };
        Case const cases[] = {
            { "empty paragraphs, compact", repeated(R"({"body":[)", R"({"kind":"para","text":"","runs":[]})", n, "]}"),
                n },
            { "paragraphs of one empty run, compact",
                repeated(R"({"body":[)", R"({"kind":"para","text":"","runs":[{"len":0}]})", n, "]}"), n },
            { "one-cell tables, compact",
                repeated(R"({"body":[)",
                    R"({"kind":"table","grid":[72.0],"rows":[{"cells":[{"blocks":[{"kind":"para","text":"","runs":[]}]}]}]})",
                    n, R"(,{"kind":"para","text":"","runs":[]}]})"),
                n + 1 },
        };
        for (auto const& c : cases) {
            auto r = read_document(c.text);
            ASSERT_TRUE(r) << c.what << ": " << r.error().message();
            EXPECT_EQ(r->body.size(), c.blocks) << c.what;
        }

        // A formatted document in the saved form.
        Document doc;
        doc.body.clear();
        for (size_t i = 0; i < n; ++i) {
            CharProps props;
            props.size = 11;
            auto p = Paragraph::with_text("Paragraph " + std::to_string(i), props);
            (void)p.format(0, 9, [](CharProps& c) { c.bold = true; });
            doc.body.push_back(para_block(std::move(p)));
        }
        auto back = read_document(write_document(doc));
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(back->body.size(), n);
    }

}
}
