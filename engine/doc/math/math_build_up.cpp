// Building typed input up into structures: the plain nodes before the caret are written
// back as linear text and read again, with the linear or the LaTeX reader, and replace the
// stretch when the reading gives something new.

#include "engine/doc/math/math_edit.h"
#include "engine/doc/math/math_edit_support.h"
#include "engine/doc/math/math_latex.h"
#include "engine/doc/math/math_linear.h"
#include "engine/doc/math/unicode_chars.h"

#include <algorithm>

namespace vellomar::doc::math_edit {

namespace {

    // Nodes that may be read again: every structure but the arrays, and runs of math text
    // without an alphabet, a size, a colour or a font of their own.
    bool is_plain(MNode const& node)
    {
        if (MRun const* run = node.run())
            return !run->nor && !run->lit && run->scr == MScr::Roman && !run->size && !run->color && !run->font;
        return node.kind() != MNode::Kind::EqArr && node.kind() != MNode::Kind::Matrix;
    }

    bool is_build_up_char(char32_t c)
    {
        static constexpr std::u32string_view kChars = U"(/[^_{|\u00A6\u00AF\u2016\u2044\u2061\u2215\u221A\u221B\u221C"
                                                      U"\u2308\u230A\u23DE\u23DF\u251C\u252C\u2534\u2581\u2588\u2592"
                                                      U"\u25A0\u25A1\u25AD\u27E1\u27E8\u3016";
        return kChars.find(c) != std::u32string_view::npos || (c >= 0x0300 && c <= 0x036F)
            || (c >= 0x20D0 && c <= 0x20FF) || math_linear::is_nary(c);
    }

    // Whether linear text holds anything the linear reader would build: a build-up
    // character or one of the function names.
    bool worth_reading(std::string_view text)
    {
        auto const chars = math_chars::decode(text);
        if (std::any_of(chars.begin(), chars.end(), is_build_up_char))
            return true;
        auto const names = math_linear::function_names();
        return std::any_of(
            names.begin(), names.end(), [&](std::string_view name) { return text.find(name) != std::string::npos; });
    }

    // The top-level node count of nodes[begin, end) once its runs are merged.
    size_t merged_count(MNodes const& nodes, size_t begin, size_t end)
    {
        size_t count = 0;
        MRun const* group = nullptr;
        for (size_t i = begin; i < end; ++i) {
            MRun const* run = nodes[i].run();
            if (run && group && runs_merge(*group, *run))
                continue;
            group = run;
            ++count;
        }
        return count;
    }

    // Whether `merged` equals nodes[begin, end) with its runs merged. Most build-ups change
    // the node count, which is known without copying the stretch.
    bool same_after_merging(MNodes const& merged, MNodes const& nodes, size_t begin, size_t end)
    {
        if (merged.size() != merged_count(nodes, begin, end))
            return false;
        return merged == merge_runs(MNodes(nodes.begin() + long(begin), nodes.begin() + long(end)));
    }

}

std::optional<MathPos> build_up(MNodes& root, MathPos const& pos, Syntax syntax)
{
    MathPos const p = clamp(root, pos);
    MNodes* list = list_at_mut(root, p.path);
    if (!list)
        return std::nullopt;
    size_t const end = split_at(*list, p.off);
    size_t begin = end;
    while (begin > 0 && is_plain((*list)[begin - 1]))
        --begin;
    // Every answer of nothing tidies, which also joins the run cut at the caret again.
    auto nothing = [&]() -> std::optional<MathPos> {
        tidy(root);
        return std::nullopt;
    };
    if (begin == end)
        return nothing();
    MNodes const& all = *list;
    std::string text;
    {
        // lin_arg writes whole lists; the stretch is written through a list of its own.
        MNodes stretch(
            std::make_move_iterator(list->begin() + long(begin)), std::make_move_iterator(list->begin() + long(end)));
        lin_arg(stretch, text, 0);
        std::move(stretch.begin(), stretch.end(), list->begin() + long(begin));
    }

    MNodes result;
    if (syntax == Syntax::Latex) {
        result = parse_latex(text);
    } else {
        if (!worth_reading(text))
            return nothing();
        result = math_linear::parse(text);
    }
    if (result.size() == 1) {
        if (auto* arr = std::get_if<mnode::EqArr>(&result.front().value);
            arr && arr->rows.size() == 1 && has_number_mark(arr->rows.front())) {
            MNodes row = std::move(arr->rows.front());
            result = std::move(row);
        }
    }
    result = merge_runs(std::move(result));
    if (same_after_merging(result, all, begin, end))
        return nothing();
    bool const unfinished = syntax == Syntax::Latex
        ? std::count(text.begin(), text.end(), '{') != std::count(text.begin(), text.end(), '}')
        : std::any_of(result.begin(), result.end(), [](MNode const& n) { return unbalanced(n); });
    if (unfinished)
        return nothing();

    uint64_t const before = units_before(*list, begin);
    uint64_t const built = units(result);
    list->erase(list->begin() + long(begin), list->begin() + long(end));
    list->insert(
        list->begin() + long(begin), std::make_move_iterator(result.begin()), std::make_move_iterator(result.end()));
    tidy(root);
    return clamp(root, { p.path, before + built });
}

}
