// `vellomar-probe math edit|actions|caret`: structural equation editing at a caret.
//
// An edit script is {"nodes": [...], "caret": CARET, "steps": [STEP, ...]}; each step is
// an object whose "do" names the operation:
//
//   {"do":"type","text":"a/b","normal":false}   insert text at the caret
//   {"do":"key","text":"+","latex":false}       one keystroke: a character that is not a
//                                               letter or digit first replaces a backslash
//                                               word; space, tab and relation or arrow
//                                               characters then build up what was typed
//   {"do":"insert","nodes":[...]}               insert structures
//   {"do":"backspace"}, {"do":"delete"}, {"do":"autocorrect"}, {"do":"number"}
//   {"do":"build-up","latex":true}
//   {"do":"action","level":0,"name":"frac.linear"}
//   {"do":"move","name":"left|right|up|down|home|end|next|prev"}
//
// After each step the tree's compact JSON and the caret are printed, tab-separated, with
// "none" after them when the operation had nothing to do.

#include "math.h"
#include "output.h"

#include "engine/doc/math/math_edit.h"
#include "engine/doc/math/math_json.h"
#include "engine/doc/math/unicode_chars.h"

#include <fmt/core.h>

namespace vellomar::probe {

namespace {

    namespace me = doc::math_edit;

    struct EditStep {
        std::string op;
        std::string text;
        bool normal = false;
        bool latex = false;
        uint64_t level = 0;
        std::string name;
        doc::MNodes nodes;
    };
    inline constexpr auto edit_step_json
        = json::record<EditStep>("EditStep", json::defaults, json::field("do", &EditStep::op),
            json::field("text", &EditStep::text), json::field("normal", &EditStep::normal),
            json::field("latex", &EditStep::latex), json::field("level", &EditStep::level),
            json::field("name", &EditStep::name), json::field("nodes", &EditStep::nodes));
    constexpr auto const& json_record(EditStep const*) { return edit_step_json; }

    struct EditScript {
        doc::MNodes nodes;
        me::MathPos caret;
        std::vector<EditStep> steps;
    };
    inline constexpr auto edit_script_json
        = json::record<EditScript>("EditScript", json::defaults, json::field("nodes", &EditScript::nodes),
            json::field("caret", &EditScript::caret), json::field("steps", &EditScript::steps));
    constexpr auto const& json_record(EditScript const*) { return edit_script_json; }

    // The characters after which typing builds up: white space, relations and arrows.
    bool builds_up(char32_t c)
    {
        return c == ' ' || c == '\t' || c == '=' || c == '<' || c == '>' || (c >= 0x2190 && c <= 0x21FF)
            || (c >= 0x2260 && c <= 0x22FF) || (c >= 0x27F0 && c <= 0x27FF);
    }

    me::Syntax syntax(EditStep const& step) { return step.latex ? me::Syntax::Latex : me::Syntax::Linear; }

    // One keystroke as the equation commands type it in math input.
    std::optional<me::MathPos> key(doc::MNodes& nodes, me::MathPos caret, EditStep const& step)
    {
        char32_t const c = doc::math_chars::first_char(step.text);
        if (!doc::math_chars::alnum(c) && !step.latex)
            caret = me::autocorrect(nodes, caret).value_or(caret);
        caret = me::insert_text(nodes, caret, step.text, me::TextKind::Math);
        if (!builds_up(c))
            return caret;
        if (!step.latex)
            caret = me::autocorrect(nodes, caret).value_or(caret);
        if (auto built = me::build_up(nodes, caret, syntax(step)))
            caret = *built;
        return me::into_empty_operand(nodes, caret);
    }

    std::optional<me::MathPos> move(doc::MNodes const& nodes, me::MathPos const& caret, std::string_view dir)
    {
        if (dir == "left")
            return me::move_left(nodes, caret);
        if (dir == "right")
            return me::move_right(nodes, caret);
        if (dir == "up" || dir == "down")
            return me::move_vertical(nodes, caret, dir == "up" ? me::Vertical::Up : me::Vertical::Down);
        if (dir == "home" || dir == "end")
            return me::home_end(nodes, caret, dir == "end" ? me::Edge::End : me::Edge::Start);
        if (dir == "next" || dir == "prev")
            return me::next_placeholder(nodes, caret, dir == "prev" ? me::Direction::Backward : me::Direction::Forward);
        return std::nullopt;
    }

    // The caret after the step, or nothing when it had nothing to do; an unknown operation
    // is a failure of the script.
    std::optional<std::optional<me::MathPos>> run_step(
        doc::MNodes& nodes, me::MathPos const& caret, EditStep const& step)
    {
        using Answer = std::optional<me::MathPos>;
        auto const kind = step.normal ? me::TextKind::Normal : me::TextKind::Math;
        if (step.op == "type")
            return Answer(me::insert_text(nodes, caret, step.text, kind));
        if (step.op == "key")
            return key(nodes, caret, step);
        if (step.op == "insert")
            return Answer(me::insert_nodes(nodes, caret, step.nodes));
        if (step.op == "backspace")
            return Answer(me::delete_back(nodes, caret));
        if (step.op == "delete")
            return Answer(me::delete_forward(nodes, caret));
        if (step.op == "autocorrect")
            return me::autocorrect(nodes, caret);
        if (step.op == "build-up")
            return me::build_up(nodes, caret, syntax(step));
        if (step.op == "number")
            return me::number_equation(nodes) ? Answer(me::clamp(nodes, caret)) : Answer();
        if (step.op == "action")
            return me::apply_structure(nodes, caret, step.level, step.name);
        if (step.op == "move")
            return move(nodes, caret, step.name);
        return std::nullopt;
    }

    int edit(EditScript script)
    {
        me::MathPos caret = me::clamp(script.nodes, script.caret);
        for (auto const& step : script.steps) {
            auto answer = run_step(script.nodes, caret, step);
            if (!answer)
                return fail("unknown step " + step.op);
            if (*answer)
                caret = **answer;
            print(fmt::format(
                "{}\t{}{}", json::to_compact(script.nodes), json::to_compact(caret), *answer ? "" : "\tnone"));
        }
        return 0;
    }

}

std::optional<int> math_edit_command(
    std::string const& command, std::vector<std::string> const& args, InputReader const& read_input)
{
    int status = 0;
    if (command == "edit" || command == "caret") {
        if (args.size() != 1)
            return math_usage();
        auto script = math_read_json<EditScript>(args[0], read_input, status);
        if (!script)
            return status;
        if (command == "edit")
            return edit(std::move(*script));
        print(json::to_compact(me::clamp(script->nodes, script->caret)));
        return 0;
    }
    if (command == "actions") {
        if (args.size() != 2)
            return math_usage();
        auto nodes = math_read_json<doc::MNodes>(args[0], read_input, status);
        if (!nodes)
            return status;
        auto caret = json::from_text<me::MathPos>(args[1]);
        if (!caret)
            return fail(caret.error().message());
        for (auto const& action : me::structure_actions(*nodes, *caret))
            print(fmt::format("{}\t{}\t{}", action.level, action.name, action.label));
        return 0;
    }
    return std::nullopt;
}

}
