// Overstrike and enclosure instructions of EQ fields from arbitrary text.
//
// An overstrike has at most sixteen arguments; an enclosure that reads writes an
// instruction that reads back to the same enclosure.

#include "engine/doc/math/eq.h"

#include <cstdio>
#include <cstdlib>

using namespace vellomar::doc;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "eq instruction fuzz: %s\n", what);
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    if (auto const over = eq::parse_overstrike(text))
        require(over->args.size() <= eq::Overstrike::kMaxArgs, "more than sixteen arguments");
    (void)eq::arg_text(text);
    (void)eq::fits_enclosure(text);
    (void)eq::enclose_shape_parse(text);
    (void)eq::enclose_style_parse(text);
    (void)eq::enclose_shape_from_symbol(text);
    if (auto const enclosure = eq::Enclosure::parse(text)) {
        auto const again = eq::Enclosure::parse(enclosure->instr());
        require(again.has_value() && *again == *enclosure, "an enclosure changed through its instruction");
    }
    return 0;
}
