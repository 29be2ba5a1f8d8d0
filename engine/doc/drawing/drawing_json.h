#pragma once
// JSON machinery that the drawing records share beyond the field tables of the JSON layer:
//
// - records whose floats are written finite: a value that is not finite would be written
//   as null, which no number field reads back, so a saved document would no longer open;
//   it is written as 0, or as the largest finite value of its sign, instead;
// - unions tagged by a key that are also read from the positional array form, whose first
//   element is the tag ("solid", [0, 0, 0], 20);
// - enumerations whose one-key object form takes null or an empty object from every input.

#include "engine/base/json/json.h"
#include "engine/doc/json_support.h"

#include <array>
#include <optional>
#include <variant>

namespace vellomar::doc {

namespace detail {

    template <class M> void make_finite(M& v)
    {
        if constexpr (std::is_same_v<M, float>) {
            v = finite_for_writing(v);
        } else if constexpr (requires {
                                 std::tuple_size<M>::value;
                                 v[0] = 0.0f;
                             }) {
            for (auto& x : v)
                make_finite(x);
        } else if constexpr (requires {
                                 v.has_value();
                                 *v;
                             }) {
            if (v)
                make_finite(*v);
        }
    }

}

// A copy of `value` whose float fields (plain, optional, fixed arrays) are finite. Nested
// records are left alone: their own codecs make theirs finite when they are written.
template <class Table, class R> R finite_copy(Table const& table, R const& value)
{
    R out = value;
    std::apply([&](auto const&... f) { (detail::make_finite(out.*(f.member)), ...); }, table.fields);
    return out;
}

template <class Out, class Table, class R> void write_finite_fields(Out& w, Table const& table, R const& value)
{
    json::detail::write_fields(w, table, finite_copy(table, value));
}

// The codec of a record read by its field table and written with finite floats.
template <class R, auto const& Table> struct FiniteRecordCodec {
    static json::Result<void> read(json::Source& in, R& out, json::Hints = {})
    {
        return json::detail::read_record(in, Table, out);
    }
    template <class Out> static void write(Out& w, R const& v)
    {
        w.begin_object();
        write_finite_fields(w, Table, v);
        w.end_object();
    }
};

// Whether a tagged union also takes its variant's position (0, 1, ...) in place of its name.
enum class TagNumbers { Refused, Accepted };

// The tag of a buffered object or positional array, taken out of it.
json::Result<json::detail::Tag> take_tag_or_head(json::Content& content, std::string_view tag, TagNumbers numbers);

// Reads a union tagged by `table.tag` from an object (the tag anywhere among its keys) or
// from an array whose first element is the tag and whose other elements are the variant's
// fields in order. Each alternative is a record with its own field table.
template <class V, class Table, size_t... I>
json::Result<void> read_tagged(
    json::Source& in, Table const& table, TagNumbers numbers, V& out, std::index_sequence<I...>)
{
    auto shape = TRY(in.peek());
    if (shape != json::Shape::Object && shape != json::Shape::Array)
        return std::unexpected(in.invalid_type(json::detail::union_expectation(table.name)));
    auto content = TRY(in.buffer());
    auto tag = take_tag_or_head(content, table.tag, numbers);
    if (!tag)
        return std::unexpected(in.locate(tag.error()));
    auto i = json::detail::variant_index(in, table.names, tag->name, tag->index);
    if (!i)
        return std::unexpected(in.locate(i.error()));
    json::ContentSource inner(content);
    inner.share_read(in);
    json::Result<void> r;
    (
        [&] {
            if (*i != I)
                return;
            using T = std::variant_alternative_t<I, typename V::variant>;
            T value {};
            r = json::Codec<T>::read(inner, value);
            if (r)
                out = std::move(value);
        }(),
        ...);
    if (!r)
        return std::unexpected(in.locate(r.error()));
    return {};
}

// The codec of a union that derives from std::variant, with the table of the JSON layer's
// tagged unions: the tag first, then the alternative's fields, floats finite.
template <class V, auto const& Table, TagNumbers Numbers> struct TaggedCodec {
    static json::Result<void> read(json::Source& in, V& out, json::Hints = {})
    {
        return read_tagged(
            in, Table, Numbers, out, std::make_index_sequence<std::variant_size_v<typename V::variant>> {});
    }
    template <class Out> static void write(Out& w, V const& v)
    {
        std::visit(
            [&](auto const& alt) {
                w.begin_object();
                w.key(Table.tag);
                w.string(Table.names[v.index()]);
                if constexpr (requires { json_record(&alt); })
                    write_finite_fields(w, json_record(&alt), alt);
                w.end_object();
            },
            static_cast<typename V::variant const&>(v));
    }
};

// The value of a one-key enumeration object: null, or an object without members.
json::Result<void> read_unit_value(json::Source& in);

// An enumeration written as its spelling; read from the spelling or from a one-key object
// whose value is null or {}.
template <class E> struct UnitEnumCodec {
    static json::Result<void> read(json::Source& in, E& out, json::Hints = {})
    {
        auto const& table = json_enum(&out);
        auto head = TRY(in.begin_variant());
        auto i = TRY(json::detail::variant_index(in, table.names, head.name, head.index));
        if (head.has_value) {
            TRY(read_unit_value(in));
            TRY(in.end_variant());
        }
        out = table.values[i];
        return {};
    }
    template <class Out> static void write(Out& w, E v)
    {
        auto const& table = json_enum(&v);
        for (size_t i = 0; i < table.values.size(); ++i)
            if (table.values[i] == v)
                return w.string(table.names[i]);
        w.null();
    }
};

}
