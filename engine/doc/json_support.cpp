#include "engine/doc/json_support.h"

namespace vellomar::doc {

namespace {

// An object member of a value tree: the key and value in a node of the tree's ordered map.
constexpr uint64_t kMemberBytes = sizeof(nlohmann::json::object_t::value_type) + 4 * sizeof(void*);

}

json::Result<nlohmann::json> read_any(json::Source& in)
{
    auto shape = in.peek();
    if (!shape)
        return std::unexpected(shape.error());
    switch (*shape) {
    case json::Shape::Null:
        if (auto r = in.read_null(); !r)
            return std::unexpected(r.error());
        return nlohmann::json();
    case json::Shape::Bool: {
        auto b = in.read_bool();
        if (!b)
            return std::unexpected(b.error());
        return nlohmann::json(*b);
    }
    case json::Shape::Number: {
        auto n = in.read_number();
        if (!n)
            return std::unexpected(n.error());
        switch (n->kind) {
        case json::Number::Kind::Unsigned: return nlohmann::json(n->u);
        case json::Number::Kind::Signed: return nlohmann::json(n->i);
        case json::Number::Kind::Float: return nlohmann::json(n->f);
        }
        return nlohmann::json();
    }
    case json::Shape::String: {
        auto s = in.read_string();
        if (!s)
            return std::unexpected(s.error());
        return nlohmann::json(std::move(*s));
    }
    case json::Shape::Array: {
        if (auto r = in.begin_array(); !r)
            return std::unexpected(r.error());
        if (auto r = in.charge(sizeof(nlohmann::json::array_t)); !r)
            return std::unexpected(r.error());
        auto out = nlohmann::json::array();
        size_t taken = 0;
        for (;;) {
            auto more = in.next_element();
            if (!more)
                return std::unexpected(more.error());
            if (!*more)
                break;
            if (auto r = in.charge(sizeof(nlohmann::json)); !r)
                return std::unexpected(r.error());
            auto item = read_any(in);
            if (!item)
                return item;
            out.push_back(std::move(*item));
            ++taken;
        }
        if (auto r = in.end_array(taken); !r)
            return std::unexpected(r.error());
        return out;
    }
    case json::Shape::Object: {
        if (auto r = in.begin_object(); !r)
            return std::unexpected(r.error());
        if (auto r = in.charge(sizeof(nlohmann::json::object_t)); !r)
            return std::unexpected(r.error());
        auto out = nlohmann::json::object();
        for (;;) {
            auto key = in.next_key();
            if (!key)
                return std::unexpected(key.error());
            if (!*key)
                break;
            if (auto r = in.charge(kMemberBytes); !r)
                return std::unexpected(r.error());
            auto item = read_any(in);
            if (!item)
                return item;
            // A value tree holds a key once; as elsewhere, a repeated key keeps its last value.
            std::string name = (*key)->index ? std::to_string(*(*key)->index) : (*key)->name;
            out[name] = std::move(*item);
        }
        if (auto r = in.end_object(); !r)
            return std::unexpected(r.error());
        return out;
    }
    }
    return nlohmann::json();
}

}
