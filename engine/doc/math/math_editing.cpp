// Structural equation editing: typing, inserting structures, Backspace and Delete,
// control-word replacement, and the tidying that follows an edit.

#include "engine/doc/math/math_edit.h"
#include "engine/doc/math/math_edit_support.h"
#include "engine/doc/math/math_symbols.h"
#include "engine/doc/math/unicode_chars.h"

#include <algorithm>

namespace vellomar::doc::math_edit {

namespace {

    bool compatible(MNode const& node, TextKind kind)
    {
        MRun const* run = node.run();
        return run && run->nor == (kind == TextKind::Normal) && !run->lit;
    }

    MNode new_run(std::string_view text, TextKind kind)
    {
        MRun run { std::string(text) };
        run.nor = kind == TextKind::Normal;
        if (run.nor)
            run.sty = MSty::Plain;
        return run;
    }

    // Removes character `k` of a run's text.
    void erase_char(MRun& run, uint64_t k)
    {
        size_t const from = byte_at(run.text, k);
        run.text.erase(from, byte_at(run.text, k + 1) - from);
    }

    bool is_ascii_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

    void visit_runs(MNodes& list, std::function<void(MRun&)> const& fn, unsigned depth)
    {
        if (depth > kMaxDepth)
            return;
        for (auto& node : list) {
            if (MRun* run = node.run())
                fn(*run);
            for_each_arg_list(node, [&](MNodes& inner) { visit_runs(inner, fn, depth + 1); });
        }
    }

}

size_t split_at(MNodes& list, uint64_t off)
{
    uint64_t start = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (start == off)
            return i;
        uint64_t const n = node_units(list[i]);
        if (MRun* run = list[i].run(); run && off > start && off < start + n) {
            size_t const cut = byte_at(run->text, off - start);
            MRun second = *run;
            second.text = run->text.substr(cut);
            // A manual line break stands before the run's first part only; the second part
            // continues the same line.
            second.brk.reset();
            run->text.resize(cut);
            list.insert(list.begin() + long(i) + 1, std::move(second));
            return i + 1;
        }
        start += n;
    }
    return list.size();
}

MathPos insert_text(MNodes& root, MathPos const& pos, std::string_view text, TextKind kind)
{
    MathPos const p = clamp(root, pos);
    uint64_t const count = char_count(text);
    if (count == 0)
        return p;
    MNodes& list = *list_at_mut(root, p.path);
    auto const unit = unit_at(list, p.off);
    if (unit && unit->start < p.off) {
        // Inside a run: a run is the only node with more than one unit.
        if (compatible(list[unit->index], kind)) {
            MRun& run = *list[unit->index].run();
            run.text.insert(byte_at(run.text, p.off - unit->start), text);
        } else {
            size_t const at = split_at(list, p.off);
            list.insert(list.begin() + long(at), new_run(text, kind));
        }
    } else {
        size_t const e = unit ? unit->index : list.size();
        if (e > 0 && compatible(list[e - 1], kind))
            list[e - 1].run()->text += text;
        else if (e < list.size() && compatible(list[e], kind))
            list[e].run()->text.insert(0, text);
        else
            list.insert(list.begin() + long(e), new_run(text, kind));
    }
    return { p.path, p.off + count };
}

MathPos insert_nodes(MNodes& root, MathPos const& pos, MNodes nodes)
{
    MathPos const p = clamp(root, pos);
    uint64_t const inserted_units = units(nodes);
    size_t const count = nodes.size();
    MNodes& list = *list_at_mut(root, p.path);
    size_t const at = split_at(list, p.off);
    uint64_t const before = units_before(list, at);
    list.insert(list.begin() + long(at), std::make_move_iterator(nodes.begin()), std::make_move_iterator(nodes.end()));
    for (size_t j = at; j < at + count; ++j) {
        auto const inner = first_empty(list[j], 0);
        if (!inner)
            continue;
        Path path = extended(p.path, j, inner->front()[1]);
        path.insert(path.end(), inner->begin() + 1, inner->end());
        return { std::move(path), 0 };
    }
    tidy(root);
    return clamp(root, { p.path, before + inserted_units });
}

MathPos delete_back(MNodes& root, MathPos const& pos)
{
    MathPos const p = clamp(root, pos);
    MNodes& list = *list_at_mut(root, p.path);
    if (p.off > 0) {
        auto const unit = *unit_at(list, p.off - 1);
        MNode& node = list[unit.index];
        if (MRun* run = node.run()) {
            erase_char(*run, p.off - 1 - unit.start);
        } else if (all_empty(node)) {
            list.erase(list.begin() + long(unit.index));
        } else {
            uint64_t const last = nav_children(node).back();
            return { extended(p.path, unit.index, last), units(*child(node, last)) };
        }
        tidy(root);
        return clamp(root, { p.path, p.off - 1 });
    }
    if (p.path.empty())
        return p;
    auto const [f, a] = p.path.back();
    Path const parent(p.path.begin(), p.path.end() - 1);
    MNodes& parent_list = *list_at_mut(root, parent);
    MNode& structure = parent_list[f];
    auto const order = nav_children(structure);
    auto const at = std::find(order.begin(), order.end(), a);
    if (at == order.begin() || all_empty(structure)) {
        MNodes contents = dissolve(std::move(structure));
        parent_list.erase(parent_list.begin() + long(f));
        parent_list.insert(parent_list.begin() + long(f), std::make_move_iterator(contents.begin()),
            std::make_move_iterator(contents.end()));
        uint64_t const before = units_before(parent_list, f);
        tidy(root);
        return clamp(root, { parent, before });
    }
    if (at != order.end())
        return { extended(parent, f, *(at - 1)), units(*child(structure, *(at - 1))) };
    return { parent, units_before(parent_list, f) };
}

MathPos delete_forward(MNodes& root, MathPos const& pos)
{
    MathPos const p = clamp(root, pos);
    MNodes& list = *list_at_mut(root, p.path);
    if (p.off < units(list)) {
        auto const unit = *unit_at(list, p.off);
        MNode& node = list[unit.index];
        if (MRun* run = node.run()) {
            erase_char(*run, p.off - unit.start);
        } else if (all_empty(node)) {
            list.erase(list.begin() + long(unit.index));
        } else {
            return { extended(p.path, unit.index, nav_children(node).front()), 0 };
        }
        tidy(root);
        return clamp(root, p);
    }
    if (p.path.empty())
        return p;
    auto const [f, a] = p.path.back();
    Path const parent(p.path.begin(), p.path.end() - 1);
    MNodes& parent_list = *list_at_mut(root, parent);
    MNode const& structure = parent_list[f];
    uint64_t const before = units_before(parent_list, f);
    if (all_empty(structure)) {
        parent_list.erase(parent_list.begin() + long(f));
        tidy(root);
        return clamp(root, { parent, before });
    }
    auto const order = nav_children(structure);
    auto const at = std::find(order.begin(), order.end(), a);
    if (at != order.end() && at + 1 != order.end())
        return { extended(parent, f, *(at + 1)), 0 };
    return { parent, before + 1 };
}

std::optional<MathPos> autocorrect(MNodes& root, MathPos const& pos)
{
    MathPos const p = clamp(root, pos);
    if (p.off == 0)
        return std::nullopt;
    MNodes& list = *list_at_mut(root, p.path);
    auto const unit = *unit_at(list, p.off - 1);
    MRun* run = list[unit.index].run();
    if (!run || run->nor || run->lit)
        return std::nullopt;
    size_t const end = byte_at(run->text, p.off - unit.start);
    size_t const slash = std::string_view(run->text).substr(0, end).rfind('\\');
    if (slash == std::string::npos)
        return std::nullopt;
    std::string_view const word = std::string_view(run->text).substr(slash + 1, end - slash - 1);
    if (word.empty() || !std::all_of(word.begin(), word.end(), is_ascii_alnum))
        return std::nullopt;
    auto const symbol = math_symbols::symbol(word);
    if (!symbol)
        return std::nullopt;
    uint64_t const word_chars = word.size();
    std::string replacement;
    math_chars::append(replacement, *symbol);
    run->text.replace(slash, end - slash, replacement);
    return MathPos { p.path, p.off - word_chars };
}

MathPos into_empty_operand(MNodes const& root, MathPos const& pos)
{
    MathPos current = pos;
    while (current.path.size() < kMaxPathSteps) {
        MNodes const* list = list_at(root, current.path);
        if (!list)
            return pos;
        // The caret must stand on a node boundary, right after an n-ary operator.
        auto const count = nodes_before(*list, current.off);
        if (!count || *count == 0)
            return pos;
        auto const* nary = std::get_if<mnode::Nary>(&(*list)[*count - 1].value);
        if (!nary)
            return pos;
        current.path.push_back({ *count - 1, 2 });
        if (nary->e.empty())
            return { current.path, 0 };
        current.off = units(nary->e);
    }
    return pos;
}

MNodes dissolve(MNode node)
{
    MNodes out;
    for (uint64_t arg : nav_children(node)) {
        MNodes& list = *child_mut(node, arg);
        out.insert(out.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
        list.clear();
    }
    return out;
}

bool all_empty(MNode const& node)
{
    auto const order = nav_children(node);
    return std::all_of(order.begin(), order.end(), [&](uint64_t arg) { return child(node, arg)->empty(); });
}

bool unbalanced(MNode const& node)
{
    std::vector<std::pair<MNode const*, unsigned>> work { { &node, 0 } };
    while (!work.empty()) {
        auto const [current, depth] = work.back();
        work.pop_back();
        if (MRun const* run = current->run()) {
            if (run->text.find('\\') != std::string::npos)
                return true;
            continue;
        }
        if (auto const* d = std::get_if<mnode::Delim>(&current->value); d && d->beg && !d->end)
            return true;
        if (depth >= kMaxDepth)
            continue;
        for_each_arg_list(*current, [&](MNodes const& list) {
            for (auto const& inner : list)
                work.push_back({ &inner, depth + 1 });
        });
    }
    return false;
}

void tidy(MNodes& list, unsigned depth)
{
    if (depth > kMaxDepth)
        return;
    std::erase_if(list, [](MNode const& node) {
        MRun const* run = node.run();
        return run && run->text.empty();
    });
    size_t w = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        MRun* run = list[i].run();
        MRun* last = w == 0 ? nullptr : list[w - 1].run();
        // A run with a manual line break of its own is not joined, so that the break is kept.
        if (run && last && runs_merge(*last, *run)) {
            last->text += run->text;
            continue;
        }
        if (w != i)
            list[w] = std::move(list[i]);
        ++w;
    }
    list.erase(list.begin() + long(w), list.end());
    for (auto& node : list)
        for_each_arg_list(node, [&](MNodes& inner) { tidy(inner, depth + 1); });
}

void each_run_mut(MNodes& list, std::function<void(MRun&)> const& fn) { visit_runs(list, fn, 0); }

}
