// Equation editing on an arbitrary equation and caret, given as JSON text
// {"nodes": [...], "caret": {"path": [[node, arg], ...], "off": n}}.
//
// Every edit, move and structure action must answer with a caret that is valid for the
// tree it leaves (clamping it changes nothing), moves must not change the tree, and what
// an edit leaves must still be an equation the JSON form writes and reads back.

#include "engine/base/json/json.h"
#include "engine/doc/math/math_edit.h"
#include "engine/doc/math/math_json.h"

#include <cstdio>
#include <cstdlib>

using namespace vellomar;
using namespace vellomar::doc;
using namespace vellomar::doc::math_edit;

namespace {

struct State {
    MNodes nodes;
    MathPos caret;
};
inline constexpr auto state_json = json::record<State>(
    "State", json::defaults, json::field("nodes", &State::nodes), json::field("caret", &State::caret));
constexpr auto const& json_record(State const*) { return state_json; }

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "math edit fuzz: %s\n", what);
        std::abort();
    }
}

void valid(MNodes const& nodes, std::optional<MathPos> const& caret, char const* what)
{
    if (caret)
        require(clamp(nodes, *caret) == *caret, what);
}

void still_readable(MNodes const& nodes)
{
    auto const again = json::from_text<MNodes>(json::to_compact(nodes));
    require(again.has_value() && *again == nodes, "an edited equation does not read back");
}

template <class Edit> void edited(State const& s, Edit edit, char const* what)
{
    MNodes nodes = s.nodes;
    valid(nodes, edit(nodes), what);
    still_readable(nodes);
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    (void)json::from_text<MathPos>(text);
    auto const state = json::from_text<State>(text);
    if (!state)
        return 0;
    MNodes const& nodes = state->nodes;
    MathPos const& caret = state->caret;

    valid(nodes, clamp(nodes, caret), "clamp");
    valid(nodes, move_left(nodes, caret), "left");
    valid(nodes, move_right(nodes, caret), "right");
    valid(nodes, move_vertical(nodes, caret, Vertical::Up), "up");
    valid(nodes, move_vertical(nodes, caret, Vertical::Down), "down");
    valid(nodes, home_end(nodes, caret, Edge::Start), "home");
    valid(nodes, home_end(nodes, caret, Edge::End), "end");
    valid(nodes, next_placeholder(nodes, caret, Direction::Forward), "next");
    valid(nodes, next_placeholder(nodes, caret, Direction::Backward), "prev");
    (void)into_empty_operand(nodes, caret);
    (void)nary_before(nodes, caret);
    (void)nary_node_before(nodes, caret);

    edited(
        *state, [&](MNodes& n) { return insert_text(n, caret, "x\u03B1", TextKind::Math); }, "insert text");
    edited(
        *state, [&](MNodes& n) { return insert_text(n, caret, "y", TextKind::Normal); }, "insert normal text");
    edited(
        *state, [&](MNodes& n) { return insert_nodes(n, caret, { mnode::Frac {} }); }, "insert nodes");
    edited(
        *state, [&](MNodes& n) { return delete_back(n, caret); }, "backspace");
    edited(
        *state, [&](MNodes& n) { return delete_forward(n, caret); }, "delete");
    edited(
        *state, [&](MNodes& n) { return autocorrect(n, caret); }, "autocorrect");
    edited(
        *state, [&](MNodes& n) { return build_up(n, caret, Syntax::Linear); }, "linear build-up");
    edited(
        *state, [&](MNodes& n) { return build_up(n, caret, Syntax::Latex); }, "LaTeX build-up");
    for (auto const& action : structure_actions(nodes, caret))
        edited(
            *state, [&](MNodes& n) { return apply_structure(n, caret, action.level, action.name); }, "action");
    MNodes numbered = nodes;
    (void)number_equation(numbered);
    still_readable(numbered);
    return 0;
}
