#include "engine/doc/json_support.h"

#include "engine/base/try.h"

namespace vellomar::doc {

namespace {

    // An object member of a value tree: the key and value in a node of the tree's ordered map.
    constexpr uint64_t kMemberBytes = sizeof(nlohmann::json::object_t::value_type) + 4 * sizeof(void*);

}

json::Result<nlohmann::json> read_any(json::Source& in)
{
    auto shape = TRY(in.peek());
    switch (shape) {
    case json::Shape::Null:
        TRY(in.read_null());
        return nlohmann::json();
    case json::Shape::Bool: {
        auto b = TRY(in.read_bool());
        return nlohmann::json(b);
    }
    case json::Shape::Number: {
        auto n = TRY(in.read_number());
        switch (n.kind) {
        case json::Number::Kind::Unsigned:
            return nlohmann::json(n.u);
        case json::Number::Kind::Signed:
            return nlohmann::json(n.i);
        case json::Number::Kind::Float:
            return nlohmann::json(n.f);
        }
        return nlohmann::json();
    }
    case json::Shape::String: {
        auto s = TRY(in.read_string());
        TRY(in.charge(sizeof(std::string)));
        return nlohmann::json(std::move(s));
    }
    case json::Shape::Array: {
        TRY(in.begin_array());
        TRY(in.charge(sizeof(nlohmann::json::array_t)));
        auto out = nlohmann::json::array();
        auto& items = out.get_ref<nlohmann::json::array_t&>();
        size_t taken = 0;
        for (;;) {
            auto more = TRY(in.next_element());
            if (!more)
                break;
            TRY(in.charge(json::growth_bytes(items.size(), items.capacity(), sizeof(nlohmann::json))));
            auto item = read_any(in);
            if (!item)
                return item;
            items.push_back(std::move(*item));
            ++taken;
        }
        TRY(in.end_array(taken));
        return out;
    }
    case json::Shape::Object: {
        TRY(in.begin_object());
        TRY(in.charge(sizeof(nlohmann::json::object_t)));
        auto out = nlohmann::json::object();
        for (;;) {
            auto key = TRY(in.next_key());
            if (!key)
                break;
            TRY(in.charge(kMemberBytes));
            auto item = read_any(in);
            if (!item)
                return item;
            // A value tree holds a key once; as elsewhere, a repeated key keeps its last value.
            std::string name = key->index ? std::to_string(*key->index) : key->name;
            out[name] = std::move(*item);
        }
        TRY(in.end_object());
        return out;
    }
    }
    return nlohmann::json();
}

}

namespace vellomar::json {

Result<void> Codec<std::array<float, 2>>::read(Source& in, std::array<float, 2>& out, Hints)
{
    constexpr std::string_view kPair = "a tuple of size 2";
    auto shape = TRY(in.peek());
    if (shape != Shape::Array)
        return std::unexpected(in.invalid_type(kPair));
    TRY(in.begin_array());
    std::array<float, 2> value {};
    for (size_t i = 0; i < 2; ++i) {
        auto more = TRY(in.next_element());
        if (!more)
            return std::unexpected(in.fail(text::invalid_length(i, kPair)));
        TRY(Codec<float>::read(in, value[i]));
    }
    TRY(in.end_array(2));
    out = value;
    return {};
}

}
