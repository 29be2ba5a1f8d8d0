#pragma once
// Field tables: a record declares its fields once, and every reader (text, value tree,
// buffered content) and every writer (compact, pretty, count, value tree) follows from
// that declaration. See json.h for how records, enumerations and unions declare theirs.

#include "engine/base/json/codec.h"
#include "engine/base/try.h"

#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <variant>

namespace vellomar::json {

// ---- Fields ------------------------------------------------------------------------------

// When a field is left out of the written object.
enum class Omit {
    Never, // always written; an absent optional value as null
    Absent, // left out when the optional value is absent
    Default, // left out when equal to the field's value in a default-made record
    Empty, // left out when the list or text is empty
};

struct FieldOptions {
    Omit omit = Omit::Never;
    std::string_view number_name;
    bool defaulted = false; // a missing key keeps the default-made record's value
};

struct FieldOption {
    void (*apply)(FieldOptions&);
};

inline constexpr FieldOption omit_absent { [](FieldOptions& o) { o.omit = Omit::Absent; } };
inline constexpr FieldOption omit_default { [](FieldOptions& o) { o.omit = Omit::Default; } };
inline constexpr FieldOption omit_empty { [](FieldOptions& o) { o.omit = Omit::Empty; } };
inline constexpr FieldOption defaulted { [](FieldOptions& o) { o.defaulted = true; } };
// An unsigned machine word: integer errors name "usize".
inline constexpr FieldOption usize { [](FieldOptions& o) { o.number_name = "usize"; } };

template <class R, class M> struct Field {
    using Record = R;
    using Member = M;
    std::string_view key;
    M R::*member;
    FieldOptions options;
};

template <class R, class M, class... O> constexpr Field<R, M> field(std::string_view key, M R::*member, O... options)
{
    FieldOptions o;
    (options.apply(o), ...);
    return { key, member, o };
}

// ---- Records -----------------------------------------------------------------------------

// Record option: every missing key and missing trailing array element takes the value of
// a default-made record.
struct DefaultsTag { };
inline constexpr DefaultsTag defaults {};

template <class R, class... F> struct RecordTable {
    std::string_view name;
    bool defaults;
    std::tuple<F...> fields;
    static constexpr size_t size = sizeof...(F);
};

template <class R, class... M>
constexpr RecordTable<R, Field<R, M>...> record(std::string_view name, Field<R, M>... fields)
{
    return { name, false, { fields... } };
}

template <class R, class... M>
constexpr RecordTable<R, Field<R, M>...> record(std::string_view name, DefaultsTag, Field<R, M>... fields)
{
    return { name, true, { fields... } };
}

// ---- Enumerations ------------------------------------------------------------------------

template <class E> struct Spelling {
    E value;
    std::string_view name;
};

template <class E> constexpr Spelling<E> spelling(E value, std::string_view name) { return { value, name }; }

template <class E, size_t N> struct EnumTable {
    std::string_view name;
    std::array<E, N> values;
    std::array<std::string_view, N> names;
};

template <class E, class... S> constexpr EnumTable<E, sizeof...(S)> enumeration(std::string_view name, S... spellings)
{
    return { name, { spellings.value... }, { spellings.name... } };
}

// ---- Hooks found by argument-dependent lookup ----------------------------------------------

template <class T>
concept IsRecord = requires(T const* p)
{
    json_record(p);
};
template <class T>
concept IsEnum = requires(T const* p)
{
    json_enum(p);
};

namespace detail {

    template <class M> struct IsOptionalLike : std::false_type {
    };
    template <class M> struct IsOptionalLike<std::optional<M>> : std::true_type {
    };
    template <class M> struct IsOptionalLike<std::unique_ptr<M>> : std::true_type {
    };

    std::string struct_expectation(std::string_view name);
    std::string struct_length_expectation(std::string_view name, size_t fields);
    std::string union_expectation(std::string_view name);

    template <class R> R const& default_record()
    {
        static R const instance {};
        return instance;
    }

    template <class F, class R> bool omitted(F const& f, R const& value)
    {
        using M = typename F::Member;
        auto const& v = value.*(f.member);
        switch (f.options.omit) {
        case Omit::Never:
            return false;
        case Omit::Absent:
            if constexpr (IsOptionalLike<M>::value)
                return !v;
            else
                return false;
        case Omit::Default:
            if constexpr (requires { v == v; })
                return v == default_record<R>().*(f.member);
            else
                return false;
        case Omit::Empty:
            if constexpr (requires { v.empty(); })
                return v.empty();
            else
                return false;
        }
        return false;
    }

    template <class Out, class Table, class R> void write_fields(Out& w, Table const& table, R const& value)
    {
        std::apply(
            [&](auto const&... f) {
                (
                    [&] {
                        if (omitted(f, value))
                            return;
                        w.key(f.key);
                        using M = typename std::decay_t<decltype(f)>::Member;
                        Codec<M>::write(w, value.*(f.member));
                    }(),
                    ...);
            },
            table.fields);
    }

    template <class F, class R> Result<void> read_field(Source& in, F const& f, R& value)
    {
        using M = typename F::Member;
        return Codec<M>::read(in, value.*(f.member), Hints { f.options.number_name });
    }

    // Reads the field at run-time index `i`.
    template <class Table, class R, size_t... I>
    Result<void> read_field_at(Source& in, Table const& table, R& value, size_t i, std::index_sequence<I...>)
    {
        Result<void> r;
        ((i == I ? (r = read_field(in, std::get<I>(table.fields), value), true) : false) || ...);
        return r;
    }

    // Settles a field that the input did not give: a default, absence, or "missing field".
    template <class F, class R> Result<void> settle_missing(Source& in, F const& f, bool defaults, R& value)
    {
        using M = typename F::Member;
        if (defaults || f.options.defaulted)
            return {};
        if constexpr (IsOptionalLike<M>::value) {
            value.*(f.member) = M {};
            return {};
        } else {
            return std::unexpected(in.fail(text::missing_field(f.key)));
        }
    }

    template <class Table, class R, size_t... I>
    Result<void> read_object(Source& in, Table const& table, R& value, std::index_sequence<I...> seq)
    {
        constexpr size_t N = sizeof...(I);
        std::array<std::string_view, N> const keys { std::get<I>(table.fields).key... };
        std::array<bool, N> seen {};
        TRY(in.begin_object());
        for (;;) {
            auto key = TRY(in.next_key());
            if (!key)
                break;
            size_t i = N;
            if (key->index) {
                i = *key->index < N ? size_t(*key->index) : N;
            } else {
                for (size_t k = 0; k < N; ++k) {
                    if (keys[k] == key->name) {
                        i = k;
                        break;
                    }
                }
            }
            if (i == N) {
                TRY(in.skip());
                continue;
            }
            if (seen[i])
                return std::unexpected(in.fail(text::duplicate_field(keys[i])));
            seen[i] = true;
            TRY(read_field_at(in, table, value, i, seq));
        }
        TRY(in.end_object());
        Result<void> r;
        ((seen[I] || (r = settle_missing(in, std::get<I>(table.fields), table.defaults, value))) && ...);
        return r;
    }

    template <class Table, class R, size_t... I>
    Result<void> read_array(Source& in, Table const& table, R& value, std::index_sequence<I...>)
    {
        constexpr size_t N = sizeof...(I);
        TRY(in.begin_array());
        size_t taken = 0;
        bool ended = false;
        Result<void> r;
        auto one = [&](auto const& f, size_t index) -> bool {
            if (!ended) {
                auto more = in.next_element();
                if (!more) {
                    r = std::unexpected(more.error());
                    return false;
                }
                if (*more) {
                    ++taken;
                    r = read_field(in, f, value);
                    return bool(r);
                }
                ended = true;
            }
            if (table.defaults || f.options.defaulted)
                return true;
            r = std::unexpected(in.fail(text::invalid_length(index, struct_length_expectation(table.name, N))));
            return false;
        };
        if (!(one(std::get<I>(table.fields), I) && ...))
            return r;
        return in.end_array(taken);
    }

    template <class Table, class R> Result<void> read_record(Source& in, Table const& table, R& out)
    {
        constexpr size_t N = Table::size;
        auto shape = TRY(in.peek());
        R value {};
        if (shape == Shape::Object) {
            TRY(read_object(in, table, value, std::make_index_sequence<N> {}));
        } else if (shape == Shape::Array) {
            TRY(read_array(in, table, value, std::make_index_sequence<N> {}));
        } else {
            return std::unexpected(in.invalid_type(struct_expectation(table.name)));
        }
        out = std::move(value);
        return {};
    }

    std::string variant_index_expectation(size_t n);

    // A variant's name looked up among the spellings, or the unknown-variant failure; a
    // variant given by position must be one of them.
    template <size_t N>
    Result<size_t> variant_index(Source& in, std::array<std::string_view, N> const& names, std::string_view name,
        std::optional<uint64_t> index = std::nullopt)
    {
        if (index) {
            if (*index < N)
                return size_t(*index);
            return std::unexpected(
                in.fail(text::invalid_value(found::unsigned_integer(*index), variant_index_expectation(N))));
        }
        for (size_t i = 0; i < N; ++i) {
            if (names[i] == name)
                return i;
        }
        return std::unexpected(in.fail(text::unknown_variant(name, names)));
    }

    // The value of a one-key enumeration object must be null (or, in buffered content, {}).
    Result<void> read_unit(Source& in);

    template <class Table, class E> Result<void> read_enum(Source& in, Table const& table, E& out)
    {
        auto head = TRY(in.begin_variant());
        auto i = TRY(variant_index(in, table.names, head.name, head.index));
        if (head.has_value) {
            TRY(read_unit(in));
            TRY(in.end_variant());
        }
        out = table.values[i];
        return {};
    }

}

template <IsRecord R> struct Codec<R> {
    static Result<void> read(Source& in, R& out, Hints = {}) { return detail::read_record(in, json_record(&out), out); }
    template <class Out> static void write(Out& w, R const& v)
    {
        w.begin_object();
        detail::write_fields(w, json_record(&v), v);
        w.end_object();
    }
};

template <IsEnum E> struct Codec<E> {
    static Result<void> read(Source& in, E& out, Hints = {}) { return detail::read_enum(in, json_enum(&out), out); }
    template <class Out> static void write(Out& w, E v)
    {
        auto const& table = json_enum(&v);
        for (size_t i = 0; i < table.values.size(); ++i) {
            if (table.values[i] == v)
                return w.string(table.names[i]);
        }
        w.null();
    }
};

}
