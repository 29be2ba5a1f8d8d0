#pragma once
// The equation model: an Office Math tree. `Math` is one equation, a list of `MNode`
// values; a node is a run of text (`MRun`) or one of fifteen structures whose argument
// lists are node lists again. The tree is plain owned values: no sharing, no parent links,
// deep copies and structural equality. An empty argument list is an empty slot of its
// structure.
//
// Also the small operations every equation reader, writer and editor relies on: the
// argument lists of any node (`for_each_arg_list`, `map_args`), joining neighbouring runs
// (`merge_runs`), mathematical alphanumerics (`math_alnum`), the equation-number mark, the
// retained-size estimate and the nesting guard of the readers (`too_deep`).

#include "engine/doc/props/color.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace vellomar::doc {

enum class MSty : uint8_t { Plain, Bold, Italic, BoldItalic };
enum class MScr : uint8_t { Roman, Script, Fraktur, DoubleStruck, SansSerif, Monospace };
enum class FracKind : uint8_t { Bar, Skewed, Linear, NoBar };
enum class ScriptKind : uint8_t { Sup, Sub, SubSup, Pre };
enum class LimLoc : uint8_t { UndOvr, SubSup };
enum class ColJc : uint8_t { Center, Left, Right };
enum class MathJc : uint8_t { CenterGroup, Center, Left, Right };
enum class BrkBin : uint8_t { Before, After, Repeat };
enum class BrkBinSub : uint8_t { MinusMinus, MinusPlus, PlusMinus };

// A run of equation text with one set of properties.
struct MRun {
    std::string text;
    std::optional<MSty> sty; // absent: the default math style
    MScr scr = MScr::Roman;
    bool nor = false; // ordinary (non-math) text
    bool lit = false; // operators are not interpreted
    std::optional<float> size; // points
    std::optional<Rgb> color;
    std::optional<std::string> font;
    // Present when a manual line break precedes the run: the operator index the continued
    // line aligns at.
    std::optional<uint8_t> brk;

    MRun() = default;
    explicit MRun(std::string text_)
        : text(std::move(text_))
    {
    }

    // A size that is not a number never equals anything, itself included.
    bool operator==(MRun const&) const = default;
};

struct MNode;
using MNodes = std::vector<MNode>;

// The structures of an equation. They live in their own namespace because their names
// (Run aside, which is MRun) would clash with the rest of the document model's.
namespace mnode {

    struct Frac {
        FracKind kind = FracKind::Bar;
        MNodes num;
        MNodes den;
        bool operator==(Frac const&) const = default;
    };

    struct Script {
        ScriptKind kind = ScriptKind::Sup;
        MNodes base;
        MNodes sub;
        MNodes sup;
        bool operator==(Script const&) const = default;
    };

    struct Rad {
        MNodes deg; // empty for a square root
        bool deg_hide = false;
        MNodes e;
        bool operator==(Rad const&) const = default;
    };

    struct Nary {
        char32_t chr = 0x222B;
        std::optional<LimLoc> lim_loc;
        bool grow = false;
        bool sub_hide = false;
        bool sup_hide = false;
        MNodes sub;
        MNodes sup;
        MNodes e;
        bool operator==(Nary const&) const = default;
    };

    struct Delim {
        std::optional<char32_t> beg;
        std::optional<char32_t> end;
        std::optional<char32_t> sep;
        bool grow = true;
        bool shp_match = false;
        std::vector<MNodes> elems;
        bool operator==(Delim const&) const = default;
    };

    struct Func {
        MNodes name;
        MNodes e;
        bool operator==(Func const&) const = default;
    };

    struct Lim {
        bool upper = false; // the limit stands above the base
        MNodes e;
        MNodes lim;
        bool operator==(Lim const&) const = default;
    };

    struct Acc {
        char32_t chr = 0x0302;
        MNodes e;
        bool operator==(Acc const&) const = default;
    };

    struct Bar {
        bool top = false;
        MNodes e;
        bool operator==(Bar const&) const = default;
    };

    struct BorderBox {
        std::array<bool, 4> hide {}; // top, bottom, left, right
        std::array<bool, 4> strike {}; // horizontal, vertical, bottom-left to top-right, top-left to bottom-right
        MNodes e;
        bool operator==(BorderBox const&) const = default;
    };

    struct Boxed {
        MNodes e;
        bool operator==(Boxed const&) const = default;
    };

    struct GroupChr {
        char32_t chr = 0x23DF;
        bool top = false;
        MNodes e;
        bool operator==(GroupChr const&) const = default;
    };

    struct EqArr {
        std::vector<MNodes> rows;
        bool operator==(EqArr const&) const = default;
    };

    struct Matrix {
        std::vector<std::vector<MNodes>> rows; // rows of cells; lengths need not agree
        std::vector<ColJc> col_jc;
        bool operator==(Matrix const&) const = default;
    };

    struct Phant {
        bool show = true;
        bool zero_wid = false;
        bool zero_asc = false;
        bool zero_desc = false;
        MNodes e;
        bool operator==(Phant const&) const = default;
    };

}

// One node of an equation. The alternatives are in the order of their index in the JSON
// form, which `Kind` names.
struct MNode {
    using Value = std::variant<MRun, mnode::Frac, mnode::Script, mnode::Rad, mnode::Nary, mnode::Delim, mnode::Func,
        mnode::Lim, mnode::Acc, mnode::Bar, mnode::BorderBox, mnode::Boxed, mnode::GroupChr, mnode::EqArr,
        mnode::Matrix, mnode::Phant>;
    enum class Kind : uint8_t {
        Run,
        Frac,
        Script,
        Rad,
        Nary,
        Delim,
        Func,
        Lim,
        Acc,
        Bar,
        BorderBox,
        Boxed,
        GroupChr,
        EqArr,
        Matrix,
        Phant,
    };
    static constexpr size_t kinds = std::variant_size_v<Value>;

    Value value;

    MNode();
    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, MNode> && std::is_constructible_v<Value, T&&>) MNode(T&& alternative)
        : value(std::forward<T>(alternative))
    {
    }
    MNode(MNode const&);
    MNode(MNode&&) noexcept;
    MNode& operator=(MNode const&);
    MNode& operator=(MNode&&) noexcept;
    // Takes the tree apart with a work list, so that a deep tree cannot exhaust the stack.
    ~MNode();

    Kind kind() const { return Kind(value.index()); }
    MRun const* run() const { return std::get_if<MRun>(&value); }
    MRun* run() { return std::get_if<MRun>(&value); }

    bool operator==(MNode const&) const;
};

// One equation.
struct Math {
    MNodes nodes;
    std::string omml; // Office Math markup kept from the source document
    MathJc jc = MathJc::CenterGroup;
    bool linear = false; // the nodes hold the linear text as plain runs

    // The retained-size estimate that the edit system prices blocks with.
    uint64_t heap_bytes() const;

    bool operator==(Math const&) const = default;
};

// Document-wide math settings.
struct MathProps {
    BrkBin brkBin = BrkBin::Before;
    BrkBinSub brkBinSub = BrkBinSub::MinusMinus;
    float wrapIndent = 72.0f;
    bool wrapRight = false;

    bool operator==(MathProps const&) const = default;
};

// Calls `fn` on every argument list of the node, in the lists' fixed order: Frac num,
// den; Script base, sub, sup; Rad deg, e; Nary sub, sup, e; Delim each element; Func
// name, e; Lim e, lim; the one-argument structures e; EqArr each row; Matrix each cell,
// row by row. A run has none.
template <class Node, class Fn>
requires std::is_same_v<std::remove_const_t<Node>, MNode>
void for_each_arg_list(Node& node, Fn&& fn)
{
    std::visit(
        [&](auto& alt) {
            using T = std::remove_cvref_t<decltype(alt)>;
            if constexpr (std::is_same_v<T, mnode::Frac>) {
                fn(alt.num);
                fn(alt.den);
            } else if constexpr (std::is_same_v<T, mnode::Script>) {
                fn(alt.base);
                fn(alt.sub);
                fn(alt.sup);
            } else if constexpr (std::is_same_v<T, mnode::Rad>) {
                fn(alt.deg);
                fn(alt.e);
            } else if constexpr (std::is_same_v<T, mnode::Nary>) {
                fn(alt.sub);
                fn(alt.sup);
                fn(alt.e);
            } else if constexpr (std::is_same_v<T, mnode::Delim>) {
                for (auto& elem : alt.elems)
                    fn(elem);
            } else if constexpr (std::is_same_v<T, mnode::Func>) {
                fn(alt.name);
                fn(alt.e);
            } else if constexpr (std::is_same_v<T, mnode::Lim>) {
                fn(alt.e);
                fn(alt.lim);
            } else if constexpr (std::is_same_v<T, mnode::EqArr>) {
                for (auto& row : alt.rows)
                    fn(row);
            } else if constexpr (std::is_same_v<T, mnode::Matrix>) {
                for (auto& row : alt.rows)
                    for (auto& cell : row)
                        fn(cell);
            } else if constexpr (!std::is_same_v<T, MRun>) {
                fn(alt.e);
            }
        },
        node.value);
}

// The node with every argument list replaced by `f` of it, `f` called once per list in
// the order of for_each_arg_list; every other field is kept, and a run is returned as it is.
MNode map_args(MNode node, std::function<MNodes(MNodes)> const& f);

// Joins each run into the run before it where their properties agree and it has no break
// of its own, at every depth (argument lists are merged separately, never across).
MNodes merge_runs(MNodes nodes);
// Whether `next` joins `last` when runs are merged: it has no break of its own and their
// properties agree.
bool runs_merge(MRun const& last, MRun const& next);

// The mathematical alphanumeric character for `c` in the given style and alphabet, or `c`
// itself where there is none.
char32_t math_alnum(char32_t c, bool bold, bool italic, MScr scr);

// Whether a top-level run of the list (not nested) that is neither normal text nor literal
// holds the equation-number mark "#".
bool has_number_mark(MNodes const& nodes);

// The nesting guard of the equation readers: true when the subtree of `node` (at level 1)
// reaches level `kMathTooDeepLevel`.
inline constexpr int kMathTooDeepLevel = 32;
bool too_deep(MNode const& node);

}
