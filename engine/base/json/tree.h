#pragma once
// JSON value trees. The container is nlohmann::json, whose objects keep their keys sorted
// by byte order and once each; the trees are built from text through our own reader, so
// the nesting limit and the error texts are those of every other reader (a repeated key
// in the text keeps its last value). Its `==` is the container's and not a record's
// equality: records compare through their own operators.

#include "engine/base/json/error.h"
#include "engine/base/json/reader.h"
#include "engine/base/json/writer.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace vellomar::json {

using Tree = nlohmann::json;

Result<Tree> read_tree(TextReader& reader);
// One complete JSON text; only white space may follow the value.
Result<Tree> parse_tree(std::string_view text);

// Writes a tree as text, its object members in the tree's key order.
void write_tree(Writer& out, Tree const& tree);

// Builds a value tree through the calls of Writer, so records write into trees with the
// code that writes their text. A 32-bit float becomes the 64-bit number of the same value;
// a value that is not finite becomes null.
class TreeWriter {
public:
    void null() { put(Tree()); }
    void boolean(bool v) { put(Tree(v)); }
    void u64(uint64_t v) { put(Tree(v)); }
    void i64(int64_t v) { put(Tree(v)); }
    void f32(float v);
    void f64(double v);
    void string(std::string_view v) { put(Tree(std::string(v))); }

    void begin_object();
    void key(std::string_view k) { m_key = std::string(k); }
    void end_object() { m_stack.pop_back(); }
    void begin_array();
    void end_array() { m_stack.pop_back(); }

    Tree take() { return std::move(m_root); }

private:
    Tree* put(Tree value);

    Tree m_root;
    std::vector<Tree*> m_stack;
    std::string m_key;
};

}
