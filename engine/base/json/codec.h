#pragma once
// How each C++ type is read and written. Codec<T> has
//   static Result<void> read(Source&, T&, Hints)      from any of the three inputs
//   template <class Out> static void write(Out&, T const&)   into Writer or TreeWriter
// Scalars, texts, std::optional, std::unique_ptr and std::vector are given here; records,
// enumerations and tagged unions get theirs from their tables (record.h), and a type with
// an irregular form may specialise Codec itself.

#include "engine/base/json/source.h"
#include "engine/base/try.h"

#include <cfloat>
#include <cmath>
#include <concepts>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace vellomar::json {

// Per-field adjustments of a value's reading.
struct Hints {
    // Overrides the expectation text of integer fields ("usize" for machine words).
    std::string_view number_name;
};

template <class T, class Enable = void> struct Codec;

template <class T> constexpr std::string_view number_name()
{
    if constexpr (std::is_same_v<T, float>)
        return "f32";
    else if constexpr (std::is_same_v<T, double>)
        return "f64";
    else if constexpr (std::is_signed_v<T>)
        return sizeof(T) == 1 ? "i8" : sizeof(T) == 2 ? "i16" : sizeof(T) == 4 ? "i32" : "i64";
    else
        return sizeof(T) == 1 ? "u8" : sizeof(T) == 2 ? "u16" : sizeof(T) == 4 ? "u32" : "u64";
}

template <> struct Codec<bool> {
    static Result<void> read(Source& in, bool& out, Hints = {})
    {
        auto shape = TRY(in.peek());
        if (shape != Shape::Bool)
            return std::unexpected(in.invalid_type("a boolean"));
        auto v = TRY(in.read_bool());
        out = v;
        return {};
    }
    template <class Out> static void write(Out& w, bool v) { w.boolean(v); }
};

template <class T> struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Result<void> read(Source& in, T& out, Hints hints = {})
    {
        std::string_view name = hints.number_name.empty() ? number_name<T>() : hints.number_name;
        auto shape = TRY(in.peek());
        if (shape != Shape::Number)
            return std::unexpected(in.invalid_type(name));
        auto n = TRY(in.read_number());
        switch (n.kind) {
        case Number::Kind::Unsigned:
            if (n.u > uint64_t(std::numeric_limits<T>::max()))
                return std::unexpected(in.fail(text::invalid_value(n.describe(), name)));
            out = T(n.u);
            return {};
        case Number::Kind::Signed:
            if constexpr (std::is_unsigned_v<T>) {
                return std::unexpected(in.fail(text::invalid_value(n.describe(), name)));
            } else {
                if (n.i < int64_t(std::numeric_limits<T>::min()))
                    return std::unexpected(in.fail(text::invalid_value(n.describe(), name)));
                out = T(n.i);
                return {};
            }
        case Number::Kind::Float:
            break;
        }
        return std::unexpected(in.fail(text::invalid_type(n.describe(), name)));
    }
    template <class Out> static void write(Out& w, T v)
    {
        if constexpr (std::is_signed_v<T>)
            w.i64(v);
        else
            w.u64(v);
    }
};

// Any JSON number is read into a float field as the nearest value of the field's type. A
// number beyond the type's range is refused rather than turned into an infinity, which the
// writers could only write as null and which would then not read back.
template <class T> struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Result<void> read(Source& in, T& out, Hints = {})
    {
        auto shape = TRY(in.peek());
        if (shape != Shape::Number)
            return std::unexpected(in.invalid_type(number_name<T>()));
        auto n = TRY(in.read_number());
        switch (n.kind) {
        case Number::Kind::Unsigned:
            out = T(n.u);
            return {};
        case Number::Kind::Signed:
            out = T(n.i);
            return {};
        case Number::Kind::Float: {
            T v = T(n.f);
            if constexpr (std::is_same_v<T, float>) {
                if (n.has_f32)
                    v = n.f32;
            }
            if (!std::isfinite(v))
                return std::unexpected(in.fail(text::invalid_value(n.describe(), number_name<T>())));
            out = v;
            return {};
        }
        }
        return {};
    }
    template <class Out> static void write(Out& w, T v)
    {
        if constexpr (std::is_same_v<T, float>)
            w.f32(v);
        else
            w.f64(v);
    }
};

template <> struct Codec<std::string> {
    static Result<void> read(Source& in, std::string& out, Hints = {})
    {
        auto shape = TRY(in.peek());
        if (shape != Shape::String)
            return std::unexpected(in.invalid_type("a string"));
        auto v = TRY(in.read_string());
        out = std::move(v);
        return {};
    }
    template <class Out> static void write(Out& w, std::string const& v) { w.string(v); }
};

namespace detail {

    // The holders that read null as empty and anything else as their value, and write an empty
    // one as null: optional values, owning pointers and the model's boxes. They differ only in
    // whether the value lives apart (and so is charged to the read's memory budget) and in how
    // it is put in.
    template <class Holder, class T, bool HeldApart> struct NullableCodec {
        static Result<void> read(Source& in, Holder& out, Hints hints = {})
        {
            auto shape = TRY(in.peek());
            if (shape == Shape::Null) {
                TRY(in.read_null());
                out.reset();
                return {};
            }
            if constexpr (HeldApart)
                TRY(in.charge(sizeof(T)));
            if constexpr (std::is_same_v<Holder, std::unique_ptr<T>>) {
                auto value = std::make_unique<T>();
                TRY(Codec<T>::read(in, *value, hints));
                out = std::move(value);
            } else {
                T value {};
                TRY(Codec<T>::read(in, value, hints));
                out = std::move(value);
            }
            return {};
        }
        template <class Out> static void write(Out& w, Holder const& v)
        {
            if (v)
                Codec<T>::write(w, *v);
            else
                w.null();
        }
    };

}

// Null reads as absent; an absent value is written as null where the record writes it.
template <class T> struct Codec<std::optional<T>> : detail::NullableCodec<std::optional<T>, T, false> {
};

// An owning pointer is an optional value held apart, as records that nest through
// themselves need.
template <class T> struct Codec<std::unique_ptr<T>> : detail::NullableCodec<std::unique_ptr<T>, T, true> {
};

template <class T> struct Codec<std::vector<T>> {
    static Result<void> read(Source& in, std::vector<T>& out, Hints hints = {})
    {
        auto shape = TRY(in.peek());
        if (shape != Shape::Array)
            return std::unexpected(in.invalid_type("a sequence"));
        TRY(in.begin_array());
        std::vector<T> items;
        for (;;) {
            auto more = TRY(in.next_element());
            if (!more)
                break;
            TRY(in.charge(growth_bytes(items.size(), items.capacity(), sizeof(T))));
            T item {};
            TRY(Codec<T>::read(in, item, hints));
            items.push_back(std::move(item));
        }
        TRY(in.end_array(items.size()));
        out = std::move(items);
        return {};
    }
    template <class Out> static void write(Out& w, std::vector<T> const& v)
    {
        w.begin_array();
        for (auto const& item : v)
            Codec<T>::write(w, item);
        w.end_array();
    }
};

}
