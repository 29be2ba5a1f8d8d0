// The linear format reader on arbitrary text, and the writer on what it reads.
//
// Reading never fails and never builds a tree deeper than its limits allow the writer to
// write; writing what was read gives text that reads again; and reading is a pure function
// of the text.

#include "engine/doc/math/math_linear.h"

#include <cstdio>
#include <cstdlib>

using namespace vellomar::doc;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "math linear fuzz: %s\n", what);
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto const nodes = math_linear::parse(text);
    require(math_linear::parse(text) == nodes, "reading the same text twice differs");
    auto const written = to_linear(nodes);
    auto const again = math_linear::parse(written);
    (void)to_linear(again);
    (void)has_number_mark(nodes);
    Math math;
    math.nodes = nodes;
    (void)math.heap_bytes();
    return 0;
}
