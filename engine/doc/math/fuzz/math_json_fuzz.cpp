// Equations, node lists and math properties from arbitrary JSON text.
//
// What reads must write text that reads back to an equal value, in the compact and the
// pretty form alike; the byte counter must agree with the compact text; and the same text
// read as buffered content must give the same value (equations are read from buffered
// content in any case). The tree operations must not fail on anything that reads.

#include "engine/base/json/json.h"
#include "engine/doc/math/math_json.h"

#include <cstdio>
#include <cstdlib>

using namespace vellomar;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "math json fuzz: %s\n", what);
        std::abort();
    }
}

template <class T> void round_trip(T const& value)
{
    auto const compact = json::to_compact(value);
    require(json::count(value) == compact.size(), "the byte counter disagrees with the compact text");
    auto const again = json::from_text<T>(compact);
    require(again.has_value(), "compact text written by the engine does not read");
    auto const pretty = json::from_text<T>(json::to_pretty(value));
    require(pretty.has_value(), "pretty text written by the engine does not read");
    require(json::to_compact(*again) == compact && json::to_compact(*pretty) == compact,
        "a value changed through its text");
    auto const via_tree = json::from_tree<T>(json::to_tree(value));
    require(via_tree.has_value() && json::to_compact(*via_tree) == compact, "a value changed through its tree");
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto const content = json::parse_content(text);

    if (auto const math = json::from_text<doc::Math>(text)) {
        round_trip(*math);
        (void)math->heap_bytes();
        auto const merged = doc::merge_runs(math->nodes);
        require(merged.size() <= math->nodes.size(), "merging runs made more nodes");
        (void)doc::has_number_mark(math->nodes);
        for (auto const& node : math->nodes)
            (void)doc::too_deep(node);
        require(content.has_value(), "an equation was read from text that is not JSON");
        auto const buffered = json::from_content<doc::Math>(*content);
        require(buffered.has_value() && *buffered == *math, "buffered content reads differently");
    }
    if (auto const nodes = json::from_text<doc::MNodes>(text))
        round_trip(*nodes);
    if (auto const props = json::from_text<doc::MathProps>(text))
        round_trip(*props);
    return 0;
}
