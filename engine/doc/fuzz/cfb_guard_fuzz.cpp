// The compound-file guard on arbitrary bytes: it answers without reading outside the data,
// and the same way twice.

#include "engine/doc/cfb_guard.h"

#include <cstdio>
#include <cstdlib>
#include <span>

using namespace vellomar;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::span<uint8_t const> bytes(data, size);
    if (doc::cfb_guard::check(bytes) != doc::cfb_guard::check(bytes)) {
        std::fprintf(stderr, "cfb guard fuzz: not repeatable\n");
        std::abort();
    }
    return 0;
}
