#include "engine/base/json/json.h"

namespace vellomar::json {

std::string tree_to_compact(Tree const& tree)
{
    std::string out;
    StringSink sink(out);
    Writer w(sink);
    write_tree(w, tree);
    return out;
}

std::string tree_to_pretty(Tree const& tree)
{
    std::string out;
    StringSink sink(out);
    Writer w(sink, Style::Pretty);
    write_tree(w, tree);
    return out;
}

}
