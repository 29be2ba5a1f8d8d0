// from_text into the document model's types, from arbitrary JSON text: positions and kept
// JSON values (value trees read through the record machinery, with its memory budget).
//
// A position read from text reads the same from the value tree and from the buffered
// content of that text, and its own text reads back to the same position. Positions also
// travel as value trees (the bridge's edit calls), so any tree of the text that reads as a
// position must read back from its own tree too. A kept value is the tree the plain tree
// reader makes of the same text, and its own text reads back to it.

#include "engine/base/json/json.h"
#include "engine/doc/json_support.h"
#include "engine/doc/kept_record.h"
#include "engine/doc/pos.h"

#include <cstdio>
#include <cstdlib>

using namespace vellomar;
using doc::Pos;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "doc from_text fuzz: %s\n", what);
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto const pos = json::from_text<Pos>(text);
    auto const tree = json::parse_tree(text);
    auto const content = json::parse_content(text);

    if (pos) {
        require(tree.has_value() && content.has_value(), "a position was read from text that is not JSON");
        auto const via_tree = doc::pos_from_json_value(*tree);
        require(via_tree.has_value() && *via_tree == *pos, "the tree of a position reads differently");
        auto const via_content = json::from_content<Pos>(*content);
        require(
            via_content.has_value() && *via_content == *pos, "the buffered content of a position reads differently");

        auto const again = doc::pos_from_json_text(doc::to_json_text(*pos));
        require(again.has_value() && *again == *pos, "a position changed through its text");
        require(json::to_pretty(*pos).size() >= json::count(*pos), "pretty text is shorter than compact text");
        require(json::count(*pos) == doc::to_json_text(*pos).size(), "the byte counter disagrees with the text");
        (void)doc::debug_text(*pos);
    } else {
        require(!pos.error().message().empty(), "an error without text");
    }

    if (auto const kept = json::from_text<doc::JsonValue>(text)) {
        require(tree.has_value() && kept->value == *tree, "a kept value differs from the tree of its text");
        auto const again = json::from_text<doc::JsonValue>(json::to_compact(*kept));
        require(again.has_value() && *again == *kept, "a kept value changed through its text");
    }

    if (tree) {
        if (auto const via_tree = doc::pos_from_json_value(*tree)) {
            auto const back = doc::pos_from_json_value(doc::to_json_value(*via_tree));
            require(back.has_value() && *back == *via_tree, "a position changed through its tree");
        }
        (void)doc::story_from_json_value(*tree);
        (void)doc::path_from_json_value(*tree);
    }
    return 0;
}
