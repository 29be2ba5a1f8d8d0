// The structure actions offered at an equation caret (change a fraction's kind, add a
// script, hide a root's degree, insert matrix rows, remove a structure ...), applying
// them, and equation numbering.

#include "engine/doc/math/math_edit.h"
#include "engine/doc/math/math_edit_support.h"
#include "engine/doc/math/math_linear.h"
#include "engine/doc/math/unicode_chars.h"

#include <algorithm>

namespace vellomar::doc::math_edit {

namespace {

    bool is_integral(char32_t c) { return (c >= 0x222B && c <= 0x2233) || c == 0x2A0C; }

    // Whether an n-ary operator's limits stand at its side: integrals unless set under and
    // over, every other operator only when set so.
    bool limits_at_side(mnode::Nary const& n)
    {
        if (is_integral(n.chr))
            return n.lim_loc != LimLoc::UndOvr;
        return n.lim_loc == LimLoc::SubSup;
    }

    char const* remove_label(MNode::Kind kind)
    {
        switch (kind) {
        case MNode::Kind::Frac:
            return "Remove Fraction";
        case MNode::Kind::Script:
            return "Remove Scripts";
        case MNode::Kind::Rad:
            return "Remove Radical";
        case MNode::Kind::Nary:
            return "Remove Operator";
        case MNode::Kind::Delim:
            return "Remove Brackets";
        case MNode::Kind::Acc:
            return "Remove Accent";
        case MNode::Kind::Matrix:
            return "Remove Matrix";
        default:
            return "Remove Structure";
        }
    }

    // The actions of one structure, "remove" last, in the order the menu lists them.
    void offer(MNode const& node, uint64_t level, std::vector<StructureAction>& out)
    {
        auto add = [&](char const* name, char const* label) { out.push_back({ name, level, label }); };
        std::visit(
            [&](auto const& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, mnode::Frac>) {
                    if (v.kind != FracKind::Bar)
                        add("frac.bar", "Change to Stacked Fraction");
                    if (v.kind != FracKind::Skewed)
                        add("frac.skewed", "Change to Skewed Fraction");
                    if (v.kind != FracKind::Linear)
                        add("frac.linear", "Change to Linear Fraction");
                    if (v.kind != FracKind::NoBar)
                        add("frac.noBar", "Remove Fraction Bar");
                } else if constexpr (std::is_same_v<T, mnode::Script>) {
                    if (v.kind == ScriptKind::Sup)
                        add("script.addSub", "Add Subscript");
                    if (v.kind == ScriptKind::Sub)
                        add("script.addSup", "Add Superscript");
                    if (v.kind == ScriptKind::SubSup) {
                        add("script.removeSub", "Remove Subscript");
                        add("script.removeSup", "Remove Superscript");
                    }
                } else if constexpr (std::is_same_v<T, mnode::Rad>) {
                    add("rad.toggleDegree", v.deg_hide ? "Show Degree" : "Hide Degree");
                } else if constexpr (std::is_same_v<T, mnode::Nary>) {
                    if (limits_at_side(v))
                        add("nary.limitsUnder", "Change Limit Location to Under-Over");
                    else
                        add("nary.limitsSide", "Change Limit Location to Subscript-Superscript");
                    add("nary.toggleLower", v.sub_hide ? "Show Lower Limit" : "Hide Lower Limit");
                    add("nary.toggleUpper", v.sup_hide ? "Show Upper Limit" : "Hide Upper Limit");
                    add("nary.toggleGrow", v.grow ? "Don't Grow with Argument" : "Grow with Argument");
                } else if constexpr (std::is_same_v<T, mnode::Delim>) {
                    add("delim.addSeparator", "Insert Argument After");
                    if (v.elems.size() >= 2)
                        add("delim.deleteArgument", "Delete Argument");
                    add("delim.toggleGrow", v.grow ? "Don't Stretch Brackets" : "Stretch Brackets");
                } else if constexpr (std::is_same_v<T, mnode::Bar>) {
                    add("bar.flip", v.top ? "Change to Underbar" : "Change to Overbar");
                } else if constexpr (std::is_same_v<T, mnode::GroupChr>) {
                    add("group.flip", v.top ? "Move Character Below" : "Move Character Above");
                } else if constexpr (std::is_same_v<T, mnode::EqArr>) {
                    add("eqarr.rowAbove", "Insert Equation Before");
                    add("eqarr.rowBelow", "Insert Equation After");
                    add("eqarr.deleteRow", "Delete Equation");
                } else if constexpr (std::is_same_v<T, mnode::Matrix>) {
                    add("matrix.rowAbove", "Insert Row Above");
                    add("matrix.rowBelow", "Insert Row Below");
                    add("matrix.colBefore", "Insert Column Before");
                    add("matrix.colAfter", "Insert Column After");
                    add("matrix.deleteRow", "Delete Row");
                    add("matrix.deleteCol", "Delete Column");
                }
            },
            node.value);
        if (!node.run())
            add("remove", remove_label(node.kind()));
    }

    char32_t mirrored_group(char32_t c)
    {
        switch (c) {
        case 0x23B4:
            return 0x23B5;
        case 0x23B5:
            return 0x23B4;
        case 0x23DC:
            return 0x23DD;
        case 0x23DD:
            return 0x23DC;
        case 0x23DE:
            return 0x23DF;
        case 0x23DF:
            return 0x23DE;
        default:
            return c;
        }
    }

    // What an action does to one structure: the caret it leaves (`into` an argument of the
    // structure or `unchanged`), or nothing when the structure does not know the action.
    struct Reshape {
        MathPos const& unchanged;
        Path const& parent;
        uint64_t index;
        uint64_t arg;
        std::string_view name;

        MathPos into(uint64_t k) const { return { extended(parent, index, k), 0 }; }

        std::optional<MathPos> operator()(mnode::Frac& f) const
        {
            if (!name.starts_with("frac."))
                return std::nullopt;
            f.kind = name == "frac.noBar" ? FracKind::NoBar
                : name == "frac.skewed"   ? FracKind::Skewed
                : name == "frac.linear"   ? FracKind::Linear
                                          : FracKind::Bar;
            return unchanged;
        }

        std::optional<MathPos> operator()(mnode::Script& s) const
        {
            if (name == "script.addSup" || name == "script.addSub") {
                s.kind = ScriptKind::SubSup;
                return into(name == "script.addSup" ? 2 : 1);
            }
            if (name == "script.removeSub") {
                s.sub.clear();
                s.kind = ScriptKind::Sup;
                return into(2);
            }
            if (name == "script.removeSup") {
                s.sup.clear();
                s.kind = ScriptKind::Sub;
                return into(1);
            }
            return std::nullopt;
        }

        std::optional<MathPos> operator()(mnode::Rad& r) const
        {
            if (name != "rad.toggleDegree")
                return std::nullopt;
            r.deg_hide = !r.deg_hide;
            if (r.deg_hide)
                r.deg.clear();
            return into(r.deg_hide ? 1 : 0);
        }

        std::optional<MathPos> operator()(mnode::Nary& n) const
        {
            if (name == "nary.limitsUnder" || name == "nary.limitsSide") {
                n.lim_loc = name == "nary.limitsUnder" ? LimLoc::UndOvr : LimLoc::SubSup;
                return unchanged;
            }
            if (name == "nary.toggleGrow") {
                n.grow = !n.grow;
                return unchanged;
            }
            bool const lower = name == "nary.toggleLower";
            if (!lower && name != "nary.toggleUpper")
                return std::nullopt;
            bool& hide = lower ? n.sub_hide : n.sup_hide;
            hide = !hide;
            if (hide)
                (lower ? n.sub : n.sup).clear();
            return into(hide ? 2 : lower ? 0 : 1);
        }

        std::optional<MathPos> operator()(mnode::Delim& d) const
        {
            size_t const count = d.elems.size();
            if (name == "delim.toggleGrow") {
                d.grow = !d.grow;
                return unchanged;
            }
            if (name == "delim.addSeparator") {
                size_t const at = std::min<uint64_t>(arg + 1, count);
                d.elems.insert(d.elems.begin() + long(at), MNodes {});
                if (!d.sep)
                    d.sep = U'|';
                return into(at);
            }
            if (name == "delim.deleteArgument" && count >= 2) {
                size_t const at = std::min<uint64_t>(arg, count - 1);
                d.elems.erase(d.elems.begin() + long(at));
                return into(std::min(at, d.elems.size() - 1));
            }
            return std::nullopt;
        }

        std::optional<MathPos> operator()(mnode::Bar& b) const
        {
            if (name != "bar.flip")
                return std::nullopt;
            b.top = !b.top;
            return unchanged;
        }

        std::optional<MathPos> operator()(mnode::GroupChr& g) const
        {
            if (name != "group.flip")
                return std::nullopt;
            g.top = !g.top;
            g.chr = mirrored_group(g.chr);
            return unchanged;
        }

        std::optional<MathPos> operator()(mnode::EqArr& a) const
        {
            if (!name.starts_with("eqarr."))
                return std::nullopt;
            return apply_equation_array_action(a.rows, arg, name, parent, index, unchanged);
        }

        std::optional<MathPos> operator()(mnode::Matrix& m) const
        {
            if (!name.starts_with("matrix."))
                return std::nullopt;
            return apply_matrix_action(m.rows, arg, name, parent, index);
        }

        template <class Other> std::optional<MathPos> operator()(Other&) const { return std::nullopt; }
    };

}

std::vector<StructureAction> structure_actions(MNodes const& root, MathPos const& pos)
{
    MathPos const p = clamp(root, pos);
    std::vector<StructureAction> out;
    for (size_t level = p.path.size(); level-- > 0;) {
        MNodes const* list = list_at(root, Path(p.path.begin(), p.path.begin() + long(level)));
        uint64_t const index = p.path[level][0];
        if (!list || index >= list->size())
            continue;
        offer((*list)[index], level, out);
    }
    return out;
}

std::optional<MathPos> apply_structure(MNodes& root, MathPos const& pos, uint64_t level, std::string_view name)
{
    MathPos const p = clamp(root, pos);
    if (level >= p.path.size())
        return std::nullopt;
    Path const parent(p.path.begin(), p.path.begin() + long(level));
    MNodes* list = list_at_mut(root, parent);
    auto const [index, arg] = p.path[level];
    if (!list || index >= list->size())
        return std::nullopt;
    std::optional<MathPos> caret;
    if (name == "remove") {
        uint64_t const start = units_before(*list, index);
        MNodes contents = dissolve(std::move((*list)[index]));
        list->erase(list->begin() + long(index));
        list->insert(list->begin() + long(index), std::make_move_iterator(contents.begin()),
            std::make_move_iterator(contents.end()));
        caret = MathPos { parent, start };
    } else {
        caret = std::visit(Reshape { p, parent, index, arg, name }, (*list)[index].value);
    }
    if (!caret)
        return std::nullopt;
    tidy(root);
    return clamp(root, *caret);
}

MathPos apply_equation_array_action(std::vector<MNodes>& rows, uint64_t arg, std::string_view name, Path const& path,
    uint64_t node_index, MathPos const& before)
{
    size_t const count = rows.size();
    if ((name == "eqarr.rowAbove" || name == "eqarr.rowBelow") && count < kMaxArrayRows) {
        size_t const at = std::min<uint64_t>(name == "eqarr.rowAbove" ? arg : arg + 1, count);
        rows.insert(rows.begin() + long(at), MNodes {});
        return { extended(path, node_index, at), 0 };
    }
    if (name == "eqarr.deleteRow" && count >= 2) {
        size_t const at = std::min<uint64_t>(arg, count - 1);
        rows.erase(rows.begin() + long(at));
        return { extended(path, node_index, std::min(at, count - 2)), 0 };
    }
    return before;
}

MathPos apply_matrix_action(
    std::vector<std::vector<MNodes>>& rows, uint64_t arg, std::string_view name, Path const& path, uint64_t node_index)
{
    size_t columns = 1;
    for (auto const& row : rows)
        columns = std::max(columns, row.size());
    auto [r, c] = matrix_cell(rows, arg);
    if (r >= rows.size()) {
        r = 0;
        c = 0;
    }
    size_t const count = rows.size();
    if ((name == "matrix.rowAbove" || name == "matrix.rowBelow") && count < kMaxArrayRows) {
        bool const below = name == "matrix.rowBelow";
        rows.insert(rows.begin() + long(std::min(below ? r + 1 : r, count)), std::vector<MNodes>(columns));
        if (below)
            ++r;
    } else if ((name == "matrix.colBefore" || name == "matrix.colAfter") && columns < kMaxMatrixColumns) {
        bool const after = name == "matrix.colAfter";
        uint64_t const k = after ? c + 1 : c;
        for (auto& row : rows)
            row.insert(row.begin() + long(std::min<uint64_t>(k, row.size())), MNodes {});
        if (after)
            ++c;
    } else if (name == "matrix.deleteRow" && count >= 2) {
        rows.erase(rows.begin() + long(std::min(r, count - 1)));
        r = std::min(r, count - 2);
    } else if (name == "matrix.deleteCol" && columns >= 2) {
        for (auto& row : rows)
            if (c < row.size())
                row.erase(row.begin() + long(c));
        c = std::min<uint64_t>(c, columns - 2);
    }
    return { extended(path, node_index, cells_before(rows, r) + c), 0 };
}

bool number_equation(MNodes& root)
{
    if (!has_number_mark(root))
        return false;
    if (root.size() == 1 && root.front().kind() == MNode::Kind::EqArr)
        return false;
    mnode::EqArr arr;
    arr.rows.push_back(std::move(root));
    root.clear();
    root.push_back(std::move(arr));
    return true;
}

bool nary_before(MNodes const& root, MathPos const& pos)
{
    MathPos const p = clamp(root, pos);
    if (p.off == 0)
        return false;
    MNodes const& list = *list_at(root, p.path);
    auto const unit = *unit_at(list, p.off - 1);
    MRun const* run = list[unit.index].run();
    if (!run || run->nor || run->lit)
        return false;
    size_t const at = byte_at(run->text, p.off - 1 - unit.start);
    return math_linear::is_nary(math_chars::first_char(std::string_view(run->text).substr(at)));
}

bool nary_node_before(MNodes const& root, MathPos const& pos)
{
    MathPos const p = clamp(root, pos);
    MNodes const& list = *list_at(root, p.path);
    auto const count = nodes_before(list, p.off);
    return count && *count > 0 && list[*count - 1].kind() == MNode::Kind::Nary;
}

}
