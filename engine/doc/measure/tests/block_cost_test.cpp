// The size estimate of blocks: fixed shares per block, run and object, the texts objects
// hold, property records by their compact JSON length, and the text-box flag.

#include "engine/doc/measure/block_cost.h"

#include "engine/doc/math/math_json.h"
#include "engine/doc/math/math_linear.h"
#include "engine/doc/props/char_props_json.h"
#include "engine/doc/root/root.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vellomar::doc::edit {
namespace {

    using Json = nlohmann::json;

    Block with_objects(std::string text, std::vector<Json> const& objects)
    {
        Paragraph p = Paragraph::with_text(text, CharProps {});
        for (auto const& o : objects)
            (void)p.insert_object(p.text.size(), InlineObject { o }, CharProps {});
        return Block(std::move(p));
    }

    // A paragraph's share for its text, runs, objects and its two empty property records.
    uint64_t para_share(uint64_t text, uint64_t runs, uint64_t objects)
    {
        return 928 + text + 376 * runs + 368 * objects + 2 + 2;
    }

    TEST(BlockCost, EmptyBlocks)
    {
        EXPECT_EQ(block_cost(Block(Paragraph())), (BlockCost { 932, false }));
        EXPECT_EQ(block_cost(Block(Table {})), (BlockCost { 928, false }));
    }

    TEST(BlockCost, TextRunsAndProperties)
    {
        EXPECT_EQ(block_cost(Block(Paragraph::with_text("abc", CharProps {}))).cost, para_share(3, 1, 0));
        CharProps bold;
        bold.bold = true;
        Paragraph p = Paragraph::with_text("abc", bold);
        p.mark = {};
        EXPECT_EQ(block_cost(Block(p)).cost, para_share(3, 1, 0) + json::count(bold));
        p.section = Box<SectionProps>(SectionProps {});
        EXPECT_EQ(block_cost(Block(p)).cost, para_share(3, 1, 0) + json::count(bold) + json::count(SectionProps {}));
    }

    TEST(BlockCost, ObjectsByKind)
    {
        ContentControl control;
        control.tag = "t";
        Json const shape_with_warp {
            { "type", "shape" }, { "float", { { "alt", { { "text", "ab" } } } } },
            { "extra",
                { { "warp", { { "preset", "textArchUp" }, { "adj", Json::array({ Json::array({ "adj", 5 }) }) } } } } }
        };
        Json const group { { "type", "group" },
            { "children",
                { { { "x", 0 }, { "y", 0 }, { "obj", { { "type", "bookmarkStart" }, { "name", "abcd" } } } },
                    { { "x", 0 }, { "y", 0 }, { "obj", { { "type", "shape" }, { "story", 4 } } } } } } };
        struct Case {
            Json object;
            uint64_t extra;
            bool text_box;
        } const cases[] = {
            { { { "type", "image" }, { "media", "image1.png" }, { "alt", "cat" } }, 13, false },
            { { { "type", "field" }, { "instr", "PAGE" }, { "result", "12" } }, 6, false },
            { { { "type", "controlStart" }, { "control", json::to_tree(control) } }, 720 + json::count(control),
                false },
            { { { "type", "controlEnd" } }, 0, false },
            { { { "type", "bookmarkEnd" }, { "name", "mark" } }, 4, false },
            { { { "type", "permStart" }, { "id", 1 }, { "group", "everyone" } }, 8, false },
            { { { "type", "equation" }, { "linear", "x+1" } }, 3 + Math {}.heap_bytes(), false },
            { { { "type", "ruby" }, { "base", "ab" }, { "ruby", "c" } }, 3 + 368 + 2, false },
            { { { "type", "opaque" }, { "format", "docx" }, { "xml", "<a/>" }, { "text", "t" } }, 9, false },
            { shape_with_warp, 2 + 10 + 32 + 3, false },
            { { { "type", "shape" }, { "story", 3 } }, 0, true },
            { group, 376 + 4 + 376, true },
        };
        for (auto const& c : cases) {
            auto const cost = block_cost(with_objects("", { c.object }));
            // The placeholder's three bytes are text, in one run.
            EXPECT_EQ(cost.cost, para_share(3, 1, 1) + c.extra) << c.object.dump();
            EXPECT_EQ(cost.holds_text_box, c.text_box) << c.object.dump();
        }
    }

    TEST(BlockCost, EquationTreesCount)
    {
        Math x;
        x.nodes = math_linear::parse("x^2");
        auto const tree = json::to_tree(x);
        Json const eq { { "type", "equation" }, { "linear", "x^2" }, { "math", tree } };
        auto const math = json::from_tree<Math>(tree);
        ASSERT_TRUE(math);
        EXPECT_EQ(block_cost(with_objects("", { eq })).cost, para_share(3, 1, 1) + 3 + math->heap_bytes());
        EXPECT_GT(math->heap_bytes(), Math {}.heap_bytes());
    }

    TEST(BlockCost, TablesCountTheirParagraphs)
    {
        Table t;
        t.rows.push_back(Row { {}, { Cell { {}, { para_block(Paragraph::with_text("ab", CharProps {})) }, {} } }, {} });
        EXPECT_EQ(block_cost(Block(t)).cost, para_share(2, 1, 0));
    }

}
}
