// The equation caret: argument lists and their navigation order, clamping, and the moves.

#include "engine/doc/math/math_edit.h"
#include "engine/doc/math/math_edit_support.h"

#include <algorithm>

namespace vellomar::doc::math_edit {

namespace {

    template <class Node> auto child_of(Node& node, uint64_t arg)
    {
        using List = std::conditional_t<std::is_const_v<Node>, MNodes const, MNodes>;
        return std::visit(
            [&](auto& v) -> List* {
                using T = std::remove_cvref_t<decltype(v)>;
                if constexpr (std::is_same_v<T, MRun>) {
                    return nullptr;
                } else if constexpr (std::is_same_v<T, mnode::Frac>) {
                    return arg == 0 ? &v.num : arg == 1 ? &v.den : nullptr;
                } else if constexpr (std::is_same_v<T, mnode::Script>) {
                    return arg == 0 ? &v.base : arg == 1 ? &v.sub : arg == 2 ? &v.sup : nullptr;
                } else if constexpr (std::is_same_v<T, mnode::Rad>) {
                    return arg == 0 ? &v.deg : arg == 1 ? &v.e : nullptr;
                } else if constexpr (std::is_same_v<T, mnode::Nary>) {
                    return arg == 0 ? &v.sub : arg == 1 ? &v.sup : arg == 2 ? &v.e : nullptr;
                } else if constexpr (std::is_same_v<T, mnode::Delim>) {
                    return arg < v.elems.size() ? &v.elems[arg] : nullptr;
                } else if constexpr (std::is_same_v<T, mnode::Func>) {
                    return arg == 0 ? &v.name : arg == 1 ? &v.e : nullptr;
                } else if constexpr (std::is_same_v<T, mnode::Lim>) {
                    return arg == 0 ? &v.e : arg == 1 ? &v.lim : nullptr;
                } else if constexpr (std::is_same_v<T, mnode::EqArr>) {
                    return arg < v.rows.size() ? &v.rows[arg] : nullptr;
                } else if constexpr (std::is_same_v<T, mnode::Matrix>) {
                    for (auto& row : v.rows) {
                        if (arg < row.size())
                            return &row[arg];
                        arg -= row.size();
                    }
                    return nullptr;
                } else {
                    return arg == 0 ? &v.e : nullptr;
                }
            },
            node.value);
    }

    template <class List> List* follow(List& root, Path const& path)
    {
        List* list = &root;
        for (auto const& [node, arg] : path) {
            if (node >= list->size())
                return nullptr;
            list = child_of((*list)[node], arg);
            if (!list)
                return nullptr;
        }
        return list;
    }

    std::optional<uint64_t> vertical_target(MNode const& node, uint64_t arg, Vertical direction)
    {
        bool const up = direction == Vertical::Up;
        using Target = std::optional<uint64_t>;
        return std::visit(
            [&](auto const& v) -> Target {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, mnode::Frac>) {
                    if (arg == 0)
                        return up ? Target() : Target(1);
                    return up ? Target(0) : Target();
                } else if constexpr (std::is_same_v<T, mnode::Script>) {
                    if (arg == 0) {
                        bool const has_sup = v.kind != ScriptKind::Sub;
                        bool const has_sub = v.kind != ScriptKind::Sup;
                        return up ? (has_sup ? Target(2) : Target()) : (has_sub ? Target(1) : Target());
                    }
                    if (arg == 1)
                        return up && v.kind != ScriptKind::Sub ? Target(2) : Target();
                    return !up && v.kind != ScriptKind::Sup ? Target(1) : Target();
                } else if constexpr (std::is_same_v<T, mnode::Nary>) {
                    if (arg == 0)
                        return up && !v.sup_hide ? Target(1) : Target();
                    if (arg == 1)
                        return !up && !v.sub_hide ? Target(0) : Target();
                    return Target();
                } else if constexpr (std::is_same_v<T, mnode::Lim>) {
                    // The limit stands above the base when `upper` is set.
                    bool const toward_lim = up == v.upper;
                    if (arg == 0)
                        return toward_lim ? Target(1) : Target();
                    return toward_lim ? Target() : Target(0);
                } else if constexpr (std::is_same_v<T, mnode::EqArr>) {
                    if (up)
                        return arg > 0 ? Target(arg - 1) : Target();
                    return arg + 1 < v.rows.size() ? Target(arg + 1) : Target();
                } else if constexpr (std::is_same_v<T, mnode::Matrix>) {
                    auto const [row, col] = matrix_cell(v.rows, arg);
                    size_t target_row = 0;
                    if (up) {
                        if (row == 0)
                            return Target();
                        target_row = row - 1;
                    } else {
                        target_row = row + 1;
                        if (target_row >= v.rows.size())
                            return Target();
                    }
                    auto const& cells = v.rows[target_row];
                    if (cells.empty())
                        return Target();
                    return cells_before(v.rows, target_row) + std::min<uint64_t>(col, cells.size() - 1);
                } else {
                    return Target();
                }
            },
            node.value);
    }

    Path parent_of(Path const& path) { return Path(path.begin(), path.end() - 1); }

    // From the edge of the argument the caret's path ends in: the neighbouring argument of
    // the same structure in navigation order (its end going backward, its start going
    // forward), or out of the structure, just before or just after it.
    MathPos across(MNodes const& root, Path const& path, Direction direction)
    {
        auto const [f, a] = path.back();
        Path const parent = parent_of(path);
        MNodes const& parent_list = *list_at(root, parent);
        MNode const& structure = parent_list[f];
        auto const order = nav_children(structure);
        auto const at = std::find(order.begin(), order.end(), a);
        bool const forward = direction == Direction::Forward;
        if (at != order.end() && (forward ? at + 1 != order.end() : at != order.begin())) {
            uint64_t const next = forward ? *(at + 1) : *(at - 1);
            return { extended(parent, f, next), forward ? 0 : units(*child(structure, next)) };
        }
        return { parent, units_before(parent_list, f) + (forward ? 1 : 0) };
    }

    // Every argument list below `list` with its path and whether it is empty.
    void collect(MNodes const& list, Path& path, std::vector<Path>& out, std::vector<bool>* empty, unsigned depth)
    {
        if (depth > kMaxDepth || out.size() > kArgPathsLimit)
            return;
        out.push_back(path);
        if (empty)
            empty->push_back(list.empty());
        for (size_t i = 0; i < list.size(); ++i) {
            for (uint64_t arg : nav_children(list[i])) {
                MNodes const* inner = child(list[i], arg);
                if (!inner)
                    continue;
                path.push_back({ i, arg });
                collect(*inner, path, out, empty, depth + 1);
                path.pop_back();
            }
        }
    }

}

std::pair<size_t, uint64_t> matrix_cell(std::vector<std::vector<MNodes>> const& rows, uint64_t index)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        if (index < rows[r].size())
            return { r, index };
        index -= rows[r].size();
    }
    return { rows.size(), 0 };
}

uint64_t cells_before(std::vector<std::vector<MNodes>> const& rows, size_t row)
{
    uint64_t n = 0;
    for (size_t r = 0; r < row && r < rows.size(); ++r)
        n += rows[r].size();
    return n;
}

uint64_t char_count(std::string_view text)
{
    // Every byte but a UTF-8 continuation byte starts a character.
    return uint64_t(
        std::count_if(text.begin(), text.end(), [](char b) { return (static_cast<unsigned char>(b) & 0xC0) != 0x80; }));
}

uint64_t node_units(MNode const& node)
{
    MRun const* run = node.run();
    return run ? char_count(run->text) : 1;
}

uint64_t units_before(MNodes const& list, size_t count)
{
    uint64_t n = 0;
    for (size_t i = 0; i < count && i < list.size(); ++i)
        n += node_units(list[i]);
    return n;
}

std::optional<Unit> unit_at(MNodes const& list, uint64_t off)
{
    uint64_t start = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        uint64_t const n = node_units(list[i]);
        if (off < start + n)
            return Unit { i, start };
        start += n;
    }
    return std::nullopt;
}

std::optional<size_t> nodes_before(MNodes const& list, uint64_t off)
{
    size_t count = 0;
    uint64_t start = 0;
    while (count < list.size() && start < off)
        start += node_units(list[count++]);
    if (start != off)
        return std::nullopt;
    return count;
}

Path extended(Path path, uint64_t node, uint64_t arg)
{
    path.push_back({ node, arg });
    return path;
}

uint64_t units(MNodes const& list) { return units_before(list, list.size()); }

size_t byte_at(std::string_view text, uint64_t n)
{
    size_t i = 0;
    for (uint64_t k = 0; k < n && i < text.size(); ++k) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

MNodes const* child(MNode const& node, uint64_t arg) { return child_of(node, arg); }
MNodes* child_mut(MNode& node, uint64_t arg) { return child_of(node, arg); }

MNodes const* list_at(MNodes const& root, Path const& path) { return follow(root, path); }
MNodes* list_at_mut(MNodes& root, Path const& path) { return follow(root, path); }

std::vector<uint64_t> nav_children(MNode const& node)
{
    return std::visit(
        [](auto const& v) -> std::vector<uint64_t> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, MRun>) {
                return {};
            } else if constexpr (std::is_same_v<T,
                                     mnode::Frac> || std::is_same_v<T, mnode::Func> || std::is_same_v<T, mnode::Lim>) {
                return { 0, 1 };
            } else if constexpr (std::is_same_v<T, mnode::Script>) {
                switch (v.kind) {
                case ScriptKind::Sup:
                    return { 0, 2 };
                case ScriptKind::Sub:
                    return { 0, 1 };
                case ScriptKind::SubSup:
                    return { 0, 1, 2 };
                case ScriptKind::Pre:
                    return { 1, 2, 0 };
                }
                return {};
            } else if constexpr (std::is_same_v<T, mnode::Rad>) {
                return v.deg_hide ? std::vector<uint64_t> { 1 } : std::vector<uint64_t> { 0, 1 };
            } else if constexpr (std::is_same_v<T, mnode::Nary>) {
                std::vector<uint64_t> order;
                if (!v.sub_hide)
                    order.push_back(0);
                if (!v.sup_hide)
                    order.push_back(1);
                order.push_back(2);
                return order;
            } else if constexpr (
                std::is_same_v<T,
                    mnode::Delim> || std::is_same_v<T, mnode::EqArr> || std::is_same_v<T, mnode::Matrix>) {
                uint64_t count = 0;
                if constexpr (std::is_same_v<T, mnode::Delim>)
                    count = v.elems.size();
                else if constexpr (std::is_same_v<T, mnode::EqArr>)
                    count = v.rows.size();
                else
                    count = cells_before(v.rows, v.rows.size());
                std::vector<uint64_t> order(count);
                for (uint64_t i = 0; i < count; ++i)
                    order[i] = i;
                return order;
            } else {
                return { 0 };
            }
        },
        node.value);
}

void arg_paths(MNodes const& list, Path& path, std::vector<Path>& out, unsigned depth)
{
    collect(list, path, out, nullptr, depth);
}

MathPos clamp(MNodes const& root, MathPos const& pos)
{
    MathPos result;
    MNodes const* list = &root;
    for (auto const& step : pos.path) {
        if (result.path.size() == kMaxPathSteps)
            break;
        auto const [node, arg] = step;
        MNodes const* inner = node < list->size() ? child((*list)[node], arg) : nullptr;
        if (!inner) {
            result.off = units_before(*list, std::min<uint64_t>(node, list->size()));
            return result;
        }
        result.path.push_back(step);
        list = inner;
    }
    result.off = std::min(pos.off, units(*list));
    return result;
}

std::optional<MathPos> move_left(MNodes const& root, MathPos const& pos)
{
    MathPos const p = clamp(root, pos);
    MNodes const& list = *list_at(root, p.path);
    if (p.off > 0) {
        auto const unit = *unit_at(list, p.off - 1);
        MNode const& node = list[unit.index];
        auto const order = nav_children(node);
        if (!node.run() && !order.empty())
            return MathPos { extended(p.path, unit.index, order.back()), units(*child(node, order.back())) };
        return MathPos { p.path, p.off - 1 };
    }
    if (p.path.empty())
        return std::nullopt;
    return across(root, p.path, Direction::Backward);
}

std::optional<MathPos> move_right(MNodes const& root, MathPos const& pos)
{
    MathPos const p = clamp(root, pos);
    MNodes const& list = *list_at(root, p.path);
    if (p.off < units(list)) {
        auto const unit = *unit_at(list, p.off);
        MNode const& node = list[unit.index];
        auto const order = nav_children(node);
        if (!node.run() && !order.empty())
            return MathPos { extended(p.path, unit.index, order.front()), 0 };
        return MathPos { p.path, p.off + 1 };
    }
    if (p.path.empty())
        return std::nullopt;
    return across(root, p.path, Direction::Forward);
}

std::optional<MathPos> move_vertical(MNodes const& root, MathPos const& pos, Vertical direction)
{
    MathPos const p = clamp(root, pos);
    for (size_t level = p.path.size(); level-- > 0;) {
        Path path(p.path.begin(), p.path.begin() + long(level) + 1);
        auto const [f, a] = path.back();
        MNodes const& parent_list = *list_at(root, parent_of(path));
        auto const target = vertical_target(parent_list[f], a, direction);
        if (!target)
            continue;
        path.back()[1] = *target;
        uint64_t const target_units = units(*child(parent_list[f], *target));
        bool const innermost = level + 1 == p.path.size();
        return MathPos { std::move(path), innermost ? std::min(p.off, target_units) : target_units };
    }
    return std::nullopt;
}

MathPos home_end(MNodes const& root, MathPos const& pos, Edge edge)
{
    MathPos const p = clamp(root, pos);
    if (edge == Edge::End) {
        uint64_t const end = units(*list_at(root, p.path));
        if (p.off != end || p.path.empty())
            return { p.path, end };
        return { {}, units(root) };
    }
    if (p.off != 0 || p.path.empty())
        return { p.path, 0 };
    return {};
}

std::optional<MathPos> next_placeholder(MNodes const& root, MathPos const& pos, Direction direction)
{
    std::vector<Path> paths;
    std::vector<bool> empty;
    Path path;
    collect(root, path, paths, &empty, 0);
    std::vector<size_t> holders;
    for (size_t i = 1; i < paths.size(); ++i)
        if (empty[i])
            holders.push_back(i);
    if (holders.empty())
        return std::nullopt;
    // A caret whose path is not listed counts from the root's own entry.
    auto const listed = std::find(paths.begin(), paths.end(), pos.path);
    size_t const current = listed == paths.end() ? 0 : size_t(listed - paths.begin());
    size_t chosen = 0;
    if (direction == Direction::Forward) {
        auto const it = std::upper_bound(holders.begin(), holders.end(), current);
        chosen = it == holders.end() ? holders.front() : *it;
    } else {
        auto const it = std::lower_bound(holders.begin(), holders.end(), current);
        chosen = it == holders.begin() ? holders.back() : *(it - 1);
    }
    return MathPos { paths[chosen], 0 };
}

std::optional<Path> first_empty(MNode const& node, unsigned depth)
{
    if (depth > kMaxDepth)
        return std::nullopt;
    for (uint64_t arg : nav_children(node)) {
        MNodes const& list = *child(node, arg);
        if (list.empty())
            return Path { { 0, arg } };
        for (size_t k = 0; k < list.size(); ++k) {
            auto inner = first_empty(list[k], depth + 1);
            if (!inner)
                continue;
            Path path { { 0, arg }, { k, inner->front()[1] } };
            path.insert(path.end(), inner->begin() + 1, inner->end());
            return path;
        }
    }
    return std::nullopt;
}

}
