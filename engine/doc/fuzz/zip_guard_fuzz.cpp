// The ZIP guard on arbitrary bytes: it answers without reading outside the data, the same
// way twice, and never refuses a count that stays under the maximum.

#include "engine/doc/zip_guard.h"

#include <cstdio>
#include <cstdlib>
#include <span>

using namespace vellomar;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "zip guard fuzz: %s\n", what);
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::span<uint8_t const> bytes(data, size);
    auto answer = doc::zip_guard::check(bytes, doc::zip_guard::package_max_entries);
    require(answer == doc::zip_guard::check(bytes, doc::zip_guard::package_max_entries), "not repeatable");
    // No archive declares more than 2^64 - 1 entries, so no count is refused then.
    auto unbounded = doc::zip_guard::check(bytes, ~uint64_t(0));
    require(!unbounded || unbounded->starts_with("more than 16"), "refused a count under the maximum");
    return 0;
}
