#include "engine/base/json/tree.h"

#include "engine/base/try.h"

#include <cmath>

namespace vellomar::json {

namespace {

    // An object member of a value tree: the key and value in a node of the tree's ordered map.
    constexpr uint64_t kTreeMemberBytes = sizeof(Tree::object_t::value_type) + 4 * sizeof(void*);

}

Result<Tree> read_tree(TextReader& reader)
{
    int c = reader.peek();
    switch (c) {
    case -1:
        return std::unexpected(reader.error_at_peek("EOF while parsing a value"));
    case 'n':
        TRY(reader.parse_literal("null"));
        return Tree();
    case 't':
    case 'f':
        TRY(reader.parse_literal(c == 't' ? "true" : "false"));
        return Tree(c == 't');
    case '"': {
        auto s = TRY(reader.parse_string());
        TRY(reader.charge(sizeof(std::string)));
        return Tree(std::move(s));
    }
    case '[': {
        TRY(reader.enter());
        reader.eat();
        TRY(reader.charge(sizeof(Tree::array_t)));
        Tree out = Tree::array();
        auto& items = out.get_ref<Tree::array_t&>();
        for (bool first = true;; first = false) {
            auto more = TRY(reader.next_in_array(first));
            if (!more)
                break;
            TRY(reader.charge(growth_bytes(items.size(), items.capacity(), sizeof(Tree))));
            auto item = read_tree(reader);
            if (!item)
                return item;
            items.push_back(std::move(*item));
        }
        TRY(reader.close_array());
        return out;
    }
    case '{': {
        TRY(reader.enter());
        reader.eat();
        TRY(reader.charge(sizeof(Tree::object_t)));
        Tree out = Tree::object();
        for (bool first = true;; first = false) {
            auto more = TRY(reader.next_in_object(first));
            if (!more)
                break;
            TRY(reader.charge(kTreeMemberBytes));
            auto key = TRY(reader.parse_string());
            TRY(reader.parse_colon());
            auto value = read_tree(reader);
            if (!value)
                return value;
            out[std::move(key)] = std::move(*value);
        }
        TRY(reader.close_object());
        return out;
    }
    default:
        if (c == '-' || (c >= '0' && c <= '9')) {
            auto n = TRY(reader.parse_number());
            switch (n.kind) {
            case Number::Kind::Unsigned:
                return Tree(n.u);
            case Number::Kind::Signed:
                return Tree(n.i);
            case Number::Kind::Float:
                return Tree(n.f);
            }
        }
        return std::unexpected(reader.error_at_peek("expected value"));
    }
}

Result<Tree> parse_tree(std::string_view text)
{
    TextReader reader(text);
    auto value = read_tree(reader);
    if (!value)
        return value;
    TRY(reader.finish());
    return value;
}

void write_tree(Writer& out, Tree const& tree)
{
    using T = Tree::value_t;
    switch (tree.type()) {
    case T::null:
    case T::discarded:
        out.null();
        break;
    case T::boolean:
        out.boolean(tree.get<bool>());
        break;
    case T::number_unsigned:
        out.u64(tree.get<uint64_t>());
        break;
    case T::number_integer:
        out.i64(tree.get<int64_t>());
        break;
    case T::number_float:
        out.f64(tree.get<double>());
        break;
    case T::string:
        out.string(tree.get_ref<std::string const&>());
        break;
    case T::binary:
        out.null();
        break;
    case T::array:
        out.begin_array();
        for (auto const& item : tree)
            write_tree(out, item);
        out.end_array();
        break;
    case T::object:
        out.begin_object();
        for (auto const& [key, value] : tree.items()) {
            out.key(key);
            write_tree(out, value);
        }
        out.end_object();
        break;
    }
}

void TreeWriter::f32(float v) { put(std::isfinite(v) ? Tree(double(v)) : Tree()); }

void TreeWriter::f64(double v) { put(std::isfinite(v) ? Tree(v) : Tree()); }

Tree* TreeWriter::put(Tree value)
{
    if (m_stack.empty()) {
        m_root = std::move(value);
        return &m_root;
    }
    Tree& top = *m_stack.back();
    if (top.is_array()) {
        top.push_back(std::move(value));
        return &top.back();
    }
    Tree& slot = top[m_key];
    slot = std::move(value);
    return &slot;
}

void TreeWriter::begin_object() { m_stack.push_back(put(Tree::object())); }
void TreeWriter::begin_array() { m_stack.push_back(put(Tree::array())); }

}
