#pragma once
// Editing one equation in place at a caret.
//
// The caret (`MathPos`) is a path of (node index, argument index) steps from the
// equation's node list to the list it stands in, and an offset counted in caret units: one
// per character of a run, one per structure. Every function makes its caret valid with
// `clamp` first and never fails; a move that cannot happen, or an edit with nothing to do,
// answers with no caret.
//
// - Caret and navigation (math_caret.cpp): clamping, argument lists and their order, moves
//   left, right, up and down, home and end, and jumps between empty placeholders.
// - Structural editing (math_editing.cpp, math_build_up.cpp): typing, deleting, replacing
//   a backslash word by its symbol, and building typed linear or LaTeX text up into
//   structures.
// - Structure actions (math_actions.cpp): the reshaping actions offered at a caret, with
//   their names and labels, and equation numbering.

#include "engine/base/json/json.h"
#include "engine/doc/math/math.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::doc::math_edit {

// One step of a caret path: the node index in the current list and the argument index in
// that node.
using Step = std::array<uint64_t, 2>;
using Path = std::vector<Step>;

struct MathPos {
    Path path;
    uint64_t off = 0;
    bool operator==(MathPos const&) const = default;
};

// Written {"path":[[node,arg],...],"off":n}; read from that object or from [path, off],
// a missing key or trailing item taking its default.
inline constexpr auto math_pos_json = json::record<MathPos>(
    "MathPos", json::defaults, json::field("path", &MathPos::path), json::field("off", &MathPos::off));
constexpr auto const& json_record(MathPos const*) { return math_pos_json; }

inline constexpr size_t kMaxPathSteps = 64;
inline constexpr unsigned kMaxDepth = 64;
// `arg_paths` stops adding once it holds more than this many paths.
inline constexpr size_t kArgPathsLimit = 10000;

enum class Vertical { Down, Up };
enum class Edge { Start, End };
enum class Direction { Forward, Backward };
enum class TextKind { Math, Normal };
enum class Syntax { Linear, Latex };

// ---- Caret and navigation ----------------------------------------------------------------

MathPos clamp(MNodes const& root, MathPos const& pos);
uint64_t units(MNodes const& list);
// The byte offset of character `n` of UTF-8 text; the text's length when it is shorter.
size_t byte_at(std::string_view text, uint64_t n);
MNodes const* child(MNode const& node, uint64_t arg);
MNodes* child_mut(MNode& node, uint64_t arg);
// The argument indices the caret visits, in order.
std::vector<uint64_t> nav_children(MNode const& node);
// Appends the path of `list` and of every argument list below it, in pre-order and
// navigation order, down to 64 levels and until more than 10,000 paths are held.
void arg_paths(MNodes const& list, Path& path, std::vector<Path>& out, unsigned depth);
// The list a path addresses, or null when a step does not exist.
MNodes const* list_at(MNodes const& root, Path const& path);
MNodes* list_at_mut(MNodes& root, Path const& path);

std::optional<MathPos> move_left(MNodes const& root, MathPos const& pos);
std::optional<MathPos> move_right(MNodes const& root, MathPos const& pos);
std::optional<MathPos> move_vertical(MNodes const& root, MathPos const& pos, Vertical direction);
// A first press moves within the caret's list; at its edge a second press moves to the
// edge of the whole equation.
MathPos home_end(MNodes const& root, MathPos const& pos, Edge edge);
std::optional<MathPos> next_placeholder(MNodes const& root, MathPos const& pos, Direction direction);
// The path, relative to `node` (first node index 0), of its first empty argument in
// navigation order, depth first.
std::optional<Path> first_empty(MNode const& node, unsigned depth);

// ---- Structural editing ------------------------------------------------------------------

// The index of the node that starts at `off`, cutting a run in two when `off` lies inside
// it.
size_t split_at(MNodes& list, uint64_t off);
MathPos insert_text(MNodes& root, MathPos const& pos, std::string_view text, TextKind kind);
MathPos insert_nodes(MNodes& root, MathPos const& pos, MNodes nodes);
MathPos delete_back(MNodes& root, MathPos const& pos);
MathPos delete_forward(MNodes& root, MathPos const& pos);
// Replaces the backslash word just before the caret ("\alpha") by its symbol.
std::optional<MathPos> autocorrect(MNodes& root, MathPos const& pos);
// Reads the plain nodes before the caret again as linear or LaTeX text and puts the
// structures read in their place.
std::optional<MathPos> build_up(MNodes& root, MathPos const& pos, Syntax syntax);
// Moves a caret that stands right after an n-ary operator into its empty operand.
MathPos into_empty_operand(MNodes const& root, MathPos const& pos);
MNodes dissolve(MNode node);
bool all_empty(MNode const& node);
// Whether the node still holds unfinished input: a backslash in a run, or an opening
// delimiter without its closing one.
bool unbalanced(MNode const& node);
// Removes empty runs and joins neighbouring runs of equal properties at every depth.
void tidy(MNodes& list, unsigned depth = 0);
void each_run_mut(MNodes& list, std::function<void(MRun&)> const& fn);

// ---- Structure actions -------------------------------------------------------------------

struct StructureAction {
    std::string name;
    uint64_t level = 0; // the index of the path step that enters the structure
    std::string label;
    bool operator==(StructureAction const&) const = default;
};

inline constexpr size_t kMaxArrayRows = 1000;
inline constexpr size_t kMaxMatrixColumns = 64;

std::vector<StructureAction> structure_actions(MNodes const& root, MathPos const& pos);
std::optional<MathPos> apply_structure(MNodes& root, MathPos const& pos, uint64_t level, std::string_view name);
MathPos apply_matrix_action(
    std::vector<std::vector<MNodes>>& rows, uint64_t arg, std::string_view name, Path const& path, uint64_t node_index);
MathPos apply_equation_array_action(std::vector<MNodes>& rows, uint64_t arg, std::string_view name, Path const& path,
    uint64_t node_index, MathPos const& before);
// Puts an equation that carries a number mark into a one-row equation array.
bool number_equation(MNodes& root);
bool nary_before(MNodes const& root, MathPos const& pos);
bool nary_node_before(MNodes const& root, MathPos const& pos);

}
