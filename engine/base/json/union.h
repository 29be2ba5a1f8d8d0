#pragma once
// Unions of records: tagged by a key inside the object ({"kind": "para", ...}), or written
// by variant name ("Auto", {"Rgb": ...}). Both are std::variant values whose alternatives
// are listed in the variant's order. See json.h for how a union declares its table.

#include "engine/base/json/record.h"
#include "engine/base/try.h"

#include <variant>

namespace vellomar::json {

// ---- Tagged unions -----------------------------------------------------------------------

template <class T> struct Alternative {
    using Type = T;
    std::string_view name;
};

template <class T> constexpr Alternative<T> alternative(std::string_view name) { return { name }; }

template <class V, class... A> struct UnionTable {
    std::string_view name;
    std::string_view tag;
    std::tuple<A...> alternatives;
    std::array<std::string_view, sizeof...(A)> names;
};

// The alternatives are listed in the order of the std::variant's types.
template <class V, class... A>
constexpr UnionTable<V, A...> tagged_union(std::string_view name, std::string_view tag, A... alternatives)
{
    return { name, tag, { alternatives... }, { alternatives.name... } };
}

// ---- Unions written by variant name ------------------------------------------------------

// A variant without data is written as its name ("Auto"); a variant with a value as an
// object with the single key of its name ({"Rgb": [1, 2, 3]}). Readers take the name alone
// or the one-key object for a variant without data, whose value must then be null.
template <class T> struct UnitVariant {
    using Type = T;
    static constexpr bool unit = true;
    std::string_view name;
};

template <class T> struct NewtypeVariant {
    using Type = T;
    static constexpr bool unit = false;
    std::string_view name;
};

template <class T> constexpr UnitVariant<T> unit_variant(std::string_view name) { return { name }; }
template <class T> constexpr NewtypeVariant<T> newtype_variant(std::string_view name) { return { name }; }

template <class V, class... A> struct ExternalUnionTable {
    std::string_view name;
    std::tuple<A...> variants;
    std::array<std::string_view, sizeof...(A)> names;
};

// The variants are listed in the order of the std::variant's types.
template <class V, class... A>
constexpr ExternalUnionTable<V, A...> external_union(std::string_view name, A... variants)
{
    return { name, { variants... }, { variants.name... } };
}

template <class T>
concept IsUnion = requires(T const* p)
{
    json_union(p);
};
template <class T>
concept IsExternalUnion = requires(T const* p)
{
    json_external_union(p);
};

namespace detail {

    struct Tag {
        std::string name;
        std::optional<uint64_t> index;
    };

    // Finds the tag among the members of a buffered object and takes it out.
    // Content that was buffered before the union was read may give the tag by position.
    Result<Tag> take_tag(Content& object, std::string_view tag, bool allow_index);

    template <class Table, class V, size_t... I>
    Result<void> read_union(Source& in, Table const& table, V& out, std::index_sequence<I...>)
    {
        auto shape = TRY(in.peek());
        if (shape != Shape::Object)
            return std::unexpected(in.invalid_type(union_expectation(table.name)));
        auto content = TRY(in.buffer());
        auto tag = take_tag(content, table.tag, in.is_buffered());
        if (!tag)
            return std::unexpected(in.locate(tag.error()));
        auto i = variant_index(in, table.names, tag->name, tag->index);
        if (!i)
            return std::unexpected(in.locate(i.error()));
        Result<void> r;
        ContentSource inner(content);
        inner.share_read(in);
        (
            [&] {
                if (*i != I)
                    return;
                using T = std::variant_alternative_t<I, V>;
                T value {};
                r = Codec<T>::read(inner, value);
                if (r)
                    out = std::move(value);
            }(),
            ...);
        if (!r)
            return std::unexpected(in.locate(r.error()));
        return {};
    }

    template <class Table, class V, size_t... I>
    Result<void> read_external_union(Source& in, Table const& table, V& out, std::index_sequence<I...>)
    {
        auto head = TRY(in.begin_variant());
        auto i = TRY(variant_index(in, table.names, head.name, head.index));
        Result<void> r;
        (
            [&] {
                if (i != I)
                    return;
                using A = std::tuple_element_t<I, decltype(table.variants)>;
                using T = std::variant_alternative_t<I, V>;
                T value {};
                if constexpr (A::unit) {
                    if (head.has_value)
                        r = read_unit(in);
                } else {
                    if (!head.has_value) {
                        r = std::unexpected(in.fail(text::invalid_type(found::unit_variant(), "newtype variant")));
                        return;
                    }
                    r = Codec<T>::read(in, value);
                }
                if (r && head.has_value)
                    r = in.end_variant();
                if (r)
                    out = std::move(value);
            }(),
            ...);
        return r;
    }

}

template <IsUnion V> struct Codec<V> {
    static Result<void> read(Source& in, V& out, Hints = {})
    {
        auto const& table = json_union(&out);
        return detail::read_union(in, table, out, std::make_index_sequence<std::variant_size_v<V>> {});
    }
    template <class Out> static void write(Out& w, V const& v)
    {
        auto const& table = json_union(&v);
        std::visit(
            [&](auto const& alt) {
                using T = std::decay_t<decltype(alt)>;
                w.begin_object();
                w.key(table.tag);
                w.string(table.names[v.index()]);
                detail::write_fields(w, json_record(&alt), alt);
                w.end_object();
                (void)sizeof(T);
            },
            v);
    }
};

template <IsExternalUnion V> struct Codec<V> {
    static Result<void> read(Source& in, V& out, Hints = {})
    {
        auto const& table = json_external_union(&out);
        return detail::read_external_union(in, table, out, std::make_index_sequence<std::variant_size_v<V>> {});
    }
    template <class Out> static void write(Out& w, V const& v)
    {
        auto const& table = json_external_union(&v);
        write_at(w, table, v, std::make_index_sequence<std::variant_size_v<V>> {});
    }

private:
    template <class Out, class Table, size_t... I>
    static void write_at(Out& w, Table const& table, V const& v, std::index_sequence<I...>)
    {
        (
            [&] {
                if (v.index() != I)
                    return;
                using A = std::tuple_element_t<I, decltype(table.variants)>;
                if constexpr (A::unit) {
                    w.string(table.names[I]);
                } else {
                    w.begin_object();
                    w.key(table.names[I]);
                    Codec<std::variant_alternative_t<I, V>>::write(w, std::get<I>(v));
                    w.end_object();
                }
            }(),
            ...);
    }
};

}
