#include "engine/base/json/content.h"

#include "engine/base/try.h"

#include <nlohmann/json.hpp>

namespace vellomar::json {

Content Content::of_string(std::string s)
{
    Content c;
    c.kind = Kind::String;
    c.s = std::move(s);
    return c;
}

Content Content::of_number(Number n)
{
    Content c;
    c.kind = n.kind == Number::Kind::Unsigned ? Kind::Unsigned
        : n.kind == Number::Kind::Signed      ? Kind::Signed
                                              : Kind::Float;
    c.number = n;
    return c;
}

std::string Content::describe() const
{
    switch (kind) {
    case Kind::Null:
        return found::null();
    case Kind::Bool:
        return found::boolean(b);
    case Kind::Unsigned:
    case Kind::Signed:
    case Kind::Float:
        return number.describe();
    case Kind::String:
        return found::string(s);
    case Kind::Seq:
        return found::sequence();
    case Kind::Map:
        return found::map();
    }
    return {};
}

Result<Content> read_content(TextReader& reader)
{
    int c = reader.peek();
    Content out;
    switch (c) {
    case -1:
        return std::unexpected(reader.error_at_peek("EOF while parsing a value"));
    case 'n':
        TRY(reader.parse_literal("null"));
        return out;
    case 't':
    case 'f':
        TRY(reader.parse_literal(c == 't' ? "true" : "false"));
        out.kind = Content::Kind::Bool;
        out.b = c == 't';
        return out;
    case '"': {
        auto s = TRY(reader.parse_string());
        return Content::of_string(std::move(s));
    }
    case '[': {
        TRY(reader.enter());
        reader.eat();
        out.kind = Content::Kind::Seq;
        for (bool first = true;; first = false) {
            auto more = TRY(reader.next_in_array(first));
            if (!more)
                break;
            TRY(reader.charge(growth_bytes(out.seq.size(), out.seq.capacity(), sizeof(Content))));
            auto item = read_content(reader);
            if (!item)
                return item;
            out.seq.push_back(std::move(*item));
        }
        TRY(reader.close_array());
        return out;
    }
    case '{': {
        TRY(reader.enter());
        reader.eat();
        out.kind = Content::Kind::Map;
        for (bool first = true;; first = false) {
            auto more = TRY(reader.next_in_object(first));
            if (!more)
                break;
            TRY(reader.charge(growth_bytes(out.map.size(), out.map.capacity(), sizeof(Content::Entry))));
            auto key = TRY(reader.parse_string());
            TRY(reader.parse_colon());
            auto value = read_content(reader);
            if (!value)
                return value;
            out.map.push_back({ Content::of_string(std::move(key)), std::move(*value) });
        }
        TRY(reader.close_object());
        return out;
    }
    default:
        if (c == '-' || (c >= '0' && c <= '9')) {
            auto n = TRY(reader.parse_number());
            return Content::of_number(n);
        }
        return std::unexpected(reader.error_at_peek("expected value"));
    }
}

Result<Content> parse_content(std::string_view text)
{
    TextReader reader(text);
    auto value = read_content(reader);
    if (!value)
        return value;
    TRY(reader.finish());
    return value;
}

Content content_from_tree(nlohmann::json const& tree)
{
    using T = nlohmann::json::value_t;
    Content out;
    switch (tree.type()) {
    case T::boolean:
        out.kind = Content::Kind::Bool;
        out.b = tree.get<bool>();
        break;
    case T::number_unsigned:
        return Content::of_number(Number::of_unsigned(tree.get<uint64_t>()));
    case T::number_integer: {
        int64_t v = tree.get<int64_t>();
        return Content::of_number(v >= 0 ? Number::of_unsigned(uint64_t(v)) : Number::of_signed(v));
    }
    case T::number_float:
        return Content::of_number(Number::of_float(tree.get<double>()));
    case T::string:
        return Content::of_string(tree.get<std::string>());
    case T::array:
        out.kind = Content::Kind::Seq;
        for (auto const& item : tree)
            out.seq.push_back(content_from_tree(item));
        break;
    case T::object:
        out.kind = Content::Kind::Map;
        for (auto const& [key, value] : tree.items())
            out.map.push_back({ Content::of_string(key), content_from_tree(value) });
        break;
    default:
        break;
    }
    return out;
}

uint64_t content_footprint(Content const& content)
{
    uint64_t total = content.seq.size() * sizeof(Content) + content.map.size() * sizeof(Content::Entry);
    for (auto const& item : content.seq)
        total += content_footprint(item);
    for (auto const& entry : content.map)
        total += content_footprint(entry.key) + content_footprint(entry.value);
    return total;
}

}

namespace vellomar::json {

void write_content(Writer& out, Content const& c)
{
    using K = Content::Kind;
    switch (c.kind) {
    case K::Null:
        out.null();
        break;
    case K::Bool:
        out.boolean(c.b);
        break;
    case K::Unsigned:
        out.u64(c.number.u);
        break;
    case K::Signed:
        out.i64(c.number.i);
        break;
    case K::Float:
        out.f64(c.number.f);
        break;
    case K::String:
        out.string(c.s);
        break;
    case K::Seq:
        out.begin_array();
        for (auto const& item : c.seq)
            write_content(out, item);
        out.end_array();
        break;
    case K::Map:
        out.begin_object();
        for (auto const& entry : c.map) {
            if (entry.key.kind == K::String)
                out.key(entry.key.s);
            else
                out.key(std::to_string(entry.key.number.u));
            write_content(out, entry.value);
        }
        out.end_object();
        break;
    }
}

std::string content_to_compact(Content const& content)
{
    std::string out;
    StringSink sink(out);
    Writer w(sink);
    write_content(w, content);
    return out;
}

}
