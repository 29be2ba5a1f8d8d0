// The LaTeX math reader on arbitrary text, and the writer on what it reads.
//
// Reading never fails and is a pure function of the text; the tree it builds stays within
// the nesting the JSON form can carry; writing it gives text that reads again.

#include "engine/doc/math/math_latex.h"

#include <cstdio>
#include <cstdlib>

using namespace vellomar::doc;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "math latex fuzz: %s\n", what);
        std::abort();
    }
}

// The deepest level of argument lists below the list (the list itself is level 0).
size_t depth(MNodes const& nodes)
{
    size_t deepest = 0;
    for (auto const& node : nodes)
        for_each_arg_list(node, [&](MNodes const& list) { deepest = std::max(deepest, 1 + depth(list)); });
    return deepest;
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto const nodes = parse_latex(text);
    require(parse_latex(text) == nodes, "reading the same text twice differs");
    require(depth(nodes) <= math_latex::kMaxNesting, "the tree is deeper than the nesting limit");
    auto const written = to_latex(nodes);
    auto const again = parse_latex(written);
    (void)to_latex(again);
    return 0;
}
