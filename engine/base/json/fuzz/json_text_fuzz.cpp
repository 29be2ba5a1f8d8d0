// JSON text from arbitrary bytes, read three ways by the one pull reader: into a value
// tree, into buffered content, and passed over by skip_value. The three must agree on
// whether the text is JSON and, when it is not, on the error and its place. What is read
// nests no deeper than the reader's limit, and prints as text that reads back to the same
// value (the tree) or to the same text again (buffered content, which keeps order and
// repeated keys).

#include "engine/base/json/json.h"
#include "engine/base/limits.h"

#include <cstdio>
#include <cstdlib>

using namespace vellomar::json;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "json text fuzz: %s\n", what);
        std::abort();
    }
}

// Levels of arrays and objects: 0 for a scalar, 1 for an empty container.
int levels(Tree const& value)
{
    if (!value.is_structured())
        return 0;
    int deepest = 0;
    for (auto const& member : value)
        deepest = std::max(deepest, levels(member));
    return 1 + deepest;
}

Result<void> skip(std::string_view text)
{
    TextReader reader(text);
    if (auto r = reader.skip_value(); !r)
        return r;
    return reader.finish();
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto const tree = parse_tree(text);
    auto const content = parse_content(text);
    auto const skipped = skip(text);

    require(tree.has_value() == content.has_value(), "the tree and buffered content disagree on the text");
    require(tree.has_value() == skipped.has_value(), "skip_value disagrees with the tree on the text");
    if (!tree) {
        require(tree.error().message() == content.error().message(),
            "the tree and buffered content report different errors");
        require(!tree.error().message().empty(), "an error without text");
        return 0;
    }

    require(levels(*tree) <= vellomar::base::limits::kJsonMaxDepth, "a text nested beyond the limit was read");

    for (auto const& printed : { tree_to_compact(*tree), tree_to_pretty(*tree) }) {
        auto const again = parse_tree(printed);
        require(again.has_value(), "a printed tree does not read back");
        require(*again == *tree, "a tree changed through print and read");
    }

    auto const compact = content_to_compact(*content);
    auto const reread = parse_content(compact);
    require(reread.has_value(), "printed content does not read back");
    require(content_to_compact(*reread) == compact, "content changed through print and read");
    (void)content_from_tree(*tree);
    return 0;
}
