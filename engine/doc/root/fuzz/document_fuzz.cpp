// Reading the native JSON document from arbitrary bytes. Whatever reads must write, read
// again to the same content, and write again to the very same text: a document the engine
// saves always opens again. Its byte count must equal its compact text's length.

#include "engine/doc/root/document_json.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "document fuzz: %s\n", what);
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace vellomar::doc;
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    // A small block budget keeps each run quick; the budget's own failure is an ordinary
    // read error.
    auto doc = read_document(text, 4096);
    if (!doc)
        return 0;
    std::string const written = write_document(*doc);
    require(vellomar::json::count(*doc) == vellomar::json::to_compact(*doc).size(),
        "the byte count differs from the compact length");
    auto again = read_document(written, 4096);
    require(bool(again), "a written document does not read back");
    require(again->same_content(*doc), "a written document reads back with other content");
    require(write_document(*again) == written, "a document read back writes other text");
    return 0;
}
