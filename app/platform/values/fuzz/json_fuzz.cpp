// The size- and depth-limited parse of outside JSON, from arbitrary bytes, under the
// default limits and under tight ones. A value is accepted under a nesting limit exactly
// when it nests less deeply (the outermost value counts 0), and a tighter limit never
// changes what is accepted. What parses prints as text that parses back to the same
// value, and survives the trip through QVariant that platform channels take.

#include "app/platform/values/json.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::values;

namespace {

constexpr int kTightDepth = 4;

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "values json fuzz: %s\n", what);
        std::abort();
    }
}

// The depth of the deepest member: 0 for a scalar or an empty container.
int nesting(Json const& value)
{
    int deepest = 0;
    if (value.is_structured()) {
        for (auto const& member : value) {
            deepest = std::max(deepest, 1 + nesting(member));
        }
    }
    return deepest;
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QByteArrayView const bytes(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    auto const parsed = parseJson(bytes);

    JsonLimits const tight { static_cast<qsizetype>(size), kTightDepth };
    auto const tightParsed = parseJson(bytes, tight);
    require(!parseJson(bytes, JsonLimits { static_cast<qsizetype>(size) - 1, 128 }) || size == 0,
        "a text larger than the byte limit was accepted");
    if (!parsed) {
        require(!tightParsed, "a tighter limit accepted what the default refused");
        require(!parsed.error().isEmpty(), "a refusal without a reason");
        return 0;
    }

    int const depth = nesting(*parsed);
    require(depth < JsonLimits {}.maxDepth, "a value nested beyond the limit was accepted");
    require(tightParsed.has_value() == (depth < kTightDepth), "the nesting limit is off by one or ignores a value");
    if (tightParsed)
        require(*tightParsed == *parsed, "a tighter limit changed the value");

    for (int indent : { -1, 2 }) {
        auto const again = parseJson(dumpJson(*parsed, indent));
        require(again.has_value(), "printed JSON does not parse");
        require(*again == *parsed, "a value changed through print and parse");
    }
    (void)fromVariant(toVariant(*parsed));
    (void)stringOf(*parsed);
    return 0;
}
