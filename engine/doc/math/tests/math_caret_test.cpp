#include "engine/doc/math/math_edit.h"

#include "engine/base/json/json.h"

#include <gmock/gmock.h>

using namespace vellomar::doc;
using namespace vellomar::doc::math_edit;
using vellomar::json::from_text;
using vellomar::json::to_compact;

namespace {

MNode run(std::string text) { return MRun(std::move(text)); }
MNode frac(MNodes num, MNodes den) { return mnode::Frac { FracKind::Bar, std::move(num), std::move(den) }; }
MNode script(ScriptKind kind, MNodes base, MNodes sub, MNodes sup)
{
    return mnode::Script { kind, std::move(base), std::move(sub), std::move(sup) };
}
MathPos at(Path path, uint64_t off) { return { std::move(path), off }; }

// x, then the fraction a/b.
MNodes x_over() { return { run("x"), frac({ run("a") }, { run("b") }) }; }

MNodes matrix(std::vector<size_t> row_lengths)
{
    mnode::Matrix m;
    for (size_t n : row_lengths)
        m.rows.emplace_back(n);
    return { std::move(m) };
}

}

TEST(MathCaret, UnitsAndBytes)
{
    MNodes const list { run("ab"), frac({}, {}), run("c") };
    EXPECT_EQ(units(list), 4u);
    EXPECT_EQ(units({ run("\u03B1\u03B2") }), 2u);
    EXPECT_EQ(byte_at("\u03B1\u03B2", 1), 2u);
    EXPECT_EQ(byte_at("\u03B1\u03B2", 5), 4u);
    EXPECT_EQ(byte_at("a\U0001D400b", 2), 5u);
}

TEST(MathCaret, Clamp)
{
    EXPECT_EQ(clamp({}, at({ { 3, 1 } }, 9)), at({}, 0));
    auto const root = x_over();
    // A missing argument of an existing node: just before that node, whatever `off` said.
    EXPECT_EQ(clamp(root, at({ { 1, 2 } }, 7)), at({}, 1));
    MNodes nested { run("y"), frac(x_over(), {}) };
    EXPECT_EQ(clamp(nested, at({ { 1, 0 }, { 1, 2 } }, 5)), at({ { 1, 0 } }, 1));
    // A node past the end of its list: the end of that list.
    EXPECT_EQ(clamp(root, at({ { 5, 0 } }, 0)), at({}, 2));
    EXPECT_EQ(clamp(root, at({ { 1, 1 } }, 40)), at({ { 1, 1 } }, 1));

    // 70 levels: the path keeps its first 64 steps.
    MNodes deep { run("x") };
    for (int i = 0; i < 70; ++i)
        deep = { mnode::Boxed { { run("ab"), std::move(deep.front()) } } };
    Path path(70, Step { 0, 0 });
    for (size_t i = 1; i < 70; ++i)
        path[i] = { 1, 0 };
    auto const clamped = clamp(deep, at(path, 99));
    EXPECT_EQ(clamped.path.size(), 64u);
    EXPECT_EQ(clamped.off, 3u);
}

TEST(MathCaret, LeftAndRight)
{
    auto const root = x_over();
    EXPECT_EQ(move_right(root, at({}, 1)), at({ { 1, 0 } }, 0));
    EXPECT_EQ(move_right(root, at({ { 1, 0 } }, 1)), at({ { 1, 1 } }, 0));
    EXPECT_EQ(move_right(root, at({ { 1, 1 } }, 1)), at({}, 2));
    EXPECT_EQ(move_right(root, at({}, 2)), std::nullopt);
    EXPECT_EQ(move_left(root, at({}, 2)), at({ { 1, 1 } }, 1));
    EXPECT_EQ(move_left(root, at({ { 1, 1 } }, 0)), at({ { 1, 0 } }, 1));
    EXPECT_EQ(move_left(root, at({ { 1, 0 } }, 0)), at({}, 1));
    EXPECT_EQ(move_left(root, at({}, 1)), at({}, 0));
    EXPECT_EQ(move_left(root, at({}, 0)), std::nullopt);

    EXPECT_EQ(move_left({}, at({}, 0)), std::nullopt);
    EXPECT_EQ(move_right({}, at({}, 0)), std::nullopt);
}

// The navigation order of each kind: a prescript visits sub, sup, then base; hidden
// degrees and limits are skipped.
TEST(MathCaret, NavigationOrder)
{
    MNodes pre { script(ScriptKind::Pre, { run("x") }, { run("a") }, { run("b") }) };
    EXPECT_EQ(move_right(pre, at({}, 0)), at({ { 0, 1 } }, 0));
    EXPECT_EQ(move_right(pre, at({ { 0, 1 } }, 1)), at({ { 0, 2 } }, 0));
    EXPECT_EQ(move_right(pre, at({ { 0, 2 } }, 1)), at({ { 0, 0 } }, 0));

    mnode::Rad rad;
    rad.deg_hide = true;
    rad.deg = { run("3") };
    rad.e = { run("x") };
    MNodes root { rad };
    EXPECT_EQ(move_right(root, at({}, 0)), at({ { 0, 1 } }, 0));
    EXPECT_EQ(move_left(root, at({ { 0, 1 } }, 0)), at({}, 0));

    mnode::Nary nary;
    nary.sub_hide = nary.sup_hide = true;
    nary.e = { run("x") };
    MNodes sum { nary };
    EXPECT_EQ(move_right(sum, at({}, 0)), at({ { 0, 2 } }, 0));
    EXPECT_EQ(move_vertical(sum, at({ { 0, 2 } }, 0), Vertical::Up), std::nullopt);
    EXPECT_EQ(move_vertical(sum, at({ { 0, 2 } }, 0), Vertical::Down), std::nullopt);

    using Order = std::vector<uint64_t>;
    EXPECT_EQ(nav_children(script(ScriptKind::Sup, {}, {}, {})), (Order { 0, 2 }));
    EXPECT_EQ(nav_children(script(ScriptKind::Sub, {}, {}, {})), (Order { 0, 1 }));
    EXPECT_EQ(nav_children(script(ScriptKind::SubSup, {}, {}, {})), (Order { 0, 1, 2 }));
    EXPECT_EQ(nav_children(run("x")), Order {});
    EXPECT_EQ(nav_children(mnode::Delim {}), Order {});
    EXPECT_EQ(nav_children(matrix({ 2, 0, 1 }).front()), (Order { 0, 1, 2 }));
}

TEST(MathCaret, Matrix)
{
    auto const square = matrix({ 2, 2 });
    EXPECT_EQ(move_right(square, at({ { 0, 0 } }, 0)), at({ { 0, 1 } }, 0));
    EXPECT_EQ(move_right(square, at({ { 0, 1 } }, 0)), at({ { 0, 2 } }, 0));
    EXPECT_EQ(move_vertical(square, at({ { 0, 1 } }, 0), Vertical::Down), at({ { 0, 3 } }, 0));
    EXPECT_EQ(move_vertical(square, at({ { 0, 3 } }, 0), Vertical::Down), std::nullopt);
    auto const ragged = matrix({ 3, 1 });
    EXPECT_EQ(move_vertical(ragged, at({ { 0, 3 } }, 0), Vertical::Up), at({ { 0, 0 } }, 0));
    EXPECT_EQ(move_vertical(ragged, at({ { 0, 2 } }, 0), Vertical::Down), at({ { 0, 3 } }, 0));
    auto const gap = matrix({ 1, 0, 1 });
    EXPECT_EQ(move_vertical(gap, at({ { 0, 0 } }, 0), Vertical::Down), std::nullopt);
}

TEST(MathCaret, Vertical)
{
    // Down from the numerator keeps the offset where the denominator is long enough.
    MNodes root { frac({ run("abc") }, { run("de") }) };
    EXPECT_EQ(move_vertical(root, at({ { 0, 0 } }, 1), Vertical::Down), at({ { 0, 1 } }, 1));
    EXPECT_EQ(move_vertical(root, at({ { 0, 0 } }, 3), Vertical::Down), at({ { 0, 1 } }, 2));
    EXPECT_EQ(move_vertical(root, at({ { 0, 0 } }, 3), Vertical::Up), std::nullopt);
    EXPECT_EQ(move_vertical(root, at({}, 0), Vertical::Up), std::nullopt);
    // From the base of a superscript inside the numerator: the superscript gives nothing
    // downwards, so the fraction moves the caret to the end of its denominator.
    MNodes nested { frac({ script(ScriptKind::Sup, { run("x") }, {}, { run("2") }) }, { run("de") }) };
    EXPECT_EQ(move_vertical(nested, at({ { 0, 0 }, { 0, 0 } }, 0), Vertical::Down), at({ { 0, 1 } }, 2));
    EXPECT_EQ(move_vertical(nested, at({ { 0, 0 }, { 0, 0 } }, 1), Vertical::Up), at({ { 0, 0 }, { 0, 2 } }, 1));

    struct Case {
        ScriptKind kind;
        uint64_t arg;
        std::optional<uint64_t> up, down;
    } const scripts[] = {
        { ScriptKind::Sup, 0, 2, {} },
        { ScriptKind::Sub, 0, {}, 1 },
        { ScriptKind::SubSup, 0, 2, 1 },
        { ScriptKind::Pre, 0, 2, 1 },
        { ScriptKind::SubSup, 1, 2, {} },
        { ScriptKind::Sup, 1, 2, {} },
        { ScriptKind::Sub, 1, {}, {} },
        { ScriptKind::SubSup, 2, {}, 1 },
        { ScriptKind::Sub, 2, {}, 1 },
        { ScriptKind::Sup, 2, {}, {} },
    };
    for (auto const& c : scripts) {
        MNodes s { script(c.kind, {}, {}, {}) };
        auto target = [](std::optional<MathPos> p) -> std::optional<uint64_t> {
            if (!p)
                return std::nullopt;
            return p->path.back()[1];
        };
        EXPECT_EQ(target(move_vertical(s, at({ { 0, c.arg } }, 0), Vertical::Up)), c.up) << int(c.kind) << c.arg;
        EXPECT_EQ(target(move_vertical(s, at({ { 0, c.arg } }, 0), Vertical::Down)), c.down) << int(c.kind) << c.arg;
    }

    MNodes lim { mnode::Lim { false, { run("lim") }, { run("n") } } };
    EXPECT_EQ(move_vertical(lim, at({ { 0, 0 } }, 3), Vertical::Down), at({ { 0, 1 } }, 1));
    EXPECT_EQ(move_vertical(lim, at({ { 0, 1 } }, 0), Vertical::Up), at({ { 0, 0 } }, 0));
    EXPECT_EQ(move_vertical(lim, at({ { 0, 0 } }, 0), Vertical::Up), std::nullopt);

    mnode::EqArr arr;
    arr.rows = { { run("a") }, { run("b") } };
    MNodes rows { arr };
    EXPECT_EQ(move_vertical(rows, at({ { 0, 0 } }, 1), Vertical::Down), at({ { 0, 1 } }, 1));
    EXPECT_EQ(move_vertical(rows, at({ { 0, 0 } }, 1), Vertical::Up), std::nullopt);
}

TEST(MathCaret, HomeEnd)
{
    MNodes root { run("ab"), frac({ run("abcd") }, {}) };
    EXPECT_EQ(home_end(root, at({ { 1, 0 } }, 3), Edge::Start), at({ { 1, 0 } }, 0));
    EXPECT_EQ(home_end(root, at({ { 1, 0 } }, 0), Edge::Start), at({}, 0));
    EXPECT_EQ(home_end(root, at({ { 1, 0 } }, 1), Edge::End), at({ { 1, 0 } }, 4));
    EXPECT_EQ(home_end(root, at({ { 1, 0 } }, 4), Edge::End), at({}, 3));
    EXPECT_EQ(home_end({}, at({}, 0), Edge::End), at({}, 0));
    EXPECT_EQ(home_end({}, at({}, 0), Edge::Start), at({}, 0));
}

TEST(MathCaret, Placeholders)
{
    // Paths in order: root 0, frac num 1, den 2, second frac num 3, den 4.
    MNodes root { frac({ run("a") }, {}), frac({}, { run("b") }) };
    EXPECT_EQ(next_placeholder(root, at({ { 0, 1 } }, 0), Direction::Forward), at({ { 1, 0 } }, 0));
    EXPECT_EQ(next_placeholder(root, at({ { 1, 0 } }, 0), Direction::Forward), at({ { 0, 1 } }, 0));
    EXPECT_EQ(next_placeholder(root, at({ { 0, 1 } }, 0), Direction::Backward), at({ { 1, 0 } }, 0));
    EXPECT_EQ(next_placeholder(root, at({ { 1, 0 } }, 0), Direction::Backward), at({ { 0, 1 } }, 0));
    // A path that is not listed counts from the root.
    EXPECT_EQ(next_placeholder(root, at({ { 7, 7 } }, 0), Direction::Forward), at({ { 0, 1 } }, 0));
    EXPECT_EQ(next_placeholder({}, at({}, 0), Direction::Forward), std::nullopt);
    EXPECT_EQ(next_placeholder({ run("x") }, at({}, 0), Direction::Backward), std::nullopt);

    Path path;
    std::vector<Path> paths;
    arg_paths(root, path, paths, 0);
    EXPECT_EQ(paths, (std::vector<Path> { {}, { { 0, 0 } }, { { 0, 1 } }, { { 1, 0 } }, { { 1, 1 } } }));
    // The list stops growing once it holds more than 10,000 paths.
    MNodes many(6000, frac({}, {}));
    paths.clear();
    arg_paths(many, path, paths, 0);
    EXPECT_EQ(paths.size(), 10001u);
}

TEST(MathCaret, FirstEmpty)
{
    MNode const f = frac({ run("y"), script(ScriptKind::Sup, { run("x") }, {}, {}) }, {});
    EXPECT_EQ(first_empty(f, 0), (Path { { 0, 0 }, { 1, 2 } }));
    EXPECT_EQ(first_empty(frac({ run("a") }, { run("b") }), 0), std::nullopt);
    EXPECT_EQ(first_empty(run("a"), 0), std::nullopt);
}

TEST(MathCaret, Json)
{
    EXPECT_EQ(to_compact(at({ { 1, 0 } }, 2)), R"({"path":[[1,0]],"off":2})");
    EXPECT_EQ(from_text<MathPos>(R"({"off":3})").value(), at({}, 3));
    EXPECT_EQ(from_text<MathPos>(R"({"off":2,"path":[[1,0]],"other":true})").value(), at({ { 1, 0 } }, 2));
    EXPECT_EQ(from_text<MathPos>(R"([[[0,1]]])").value(), at({ { 0, 1 } }, 0));
    EXPECT_EQ(from_text<MathPos>(R"([])").value(), at({}, 0));
    for (char const* bad : { R"([[], 1, 2])", R"({"off":-1})", R"({"off":1.5})", R"({"path":[[0]]})",
             R"({"path":[[0,1,2]]})", R"("x")", R"({"path":[[0,-1]]})" })
        EXPECT_FALSE(from_text<MathPos>(bad).has_value()) << bad;
    auto const wrong = from_text<MathPos>("true");
    ASSERT_FALSE(wrong.has_value());
    EXPECT_THAT(wrong.error().message(), testing::HasSubstr("struct MathPos"));
}
