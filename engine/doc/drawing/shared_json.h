#pragma once
// JSON of values held behind shared immutable references: written as the value itself,
// null when there is none, and read into a new value of its own (the JSON form does not
// record sharing, so every holder reads its own copy).

#include "engine/base/cow.h"
#include "engine/base/json/json.h"
#include "engine/doc/json_support.h"

#include <memory>
#include <tuple>

namespace vellomar::json::detail {
template <class M> struct IsOptionalLike<std::shared_ptr<M const>> : std::true_type {
};
}

namespace vellomar::json {

// The codec of a value held behind a shared reference: null is none. Each shared type of
// the drawing records names it (the document's own shared records have a codec of their
// own).
template <class T> struct SharedNullableCodec {
    static Result<void> read(Source& in, std::shared_ptr<T const>& out, Hints hints = {})
    {
        auto shape = TRY(in.peek());
        if (shape == Shape::Null) {
            TRY(in.read_null());
            out.reset();
            return {};
        }
        TRY(in.charge(sizeof(T)));
        auto value = std::make_shared<T>();
        TRY(Codec<T>::read(in, *value, hints));
        out = std::move(value);
        return {};
    }
    template <class Out> static void write(Out& w, std::shared_ptr<T const> const& v)
    {
        if (v)
            Codec<T>::write(w, *v);
        else
            w.null();
    }
};

template <> struct Codec<std::shared_ptr<std::string const>> : SharedNullableCodec<std::string> {
};

}

namespace vellomar::doc {

// Writes the fields of a record as its table says, without copying it: a float, alone or
// in a fixed array, is written finite (see `finite_for_writing`) so that what is saved
// always reads back; other members are written by their own codecs.
template <class Out, class Table, class R> void write_fields_finite(Out& w, Table const& table, R const& value)
{
    std::apply(
        [&](auto const&... f) {
            (
                [&] {
                    if (json::detail::omitted(f, value))
                        return;
                    w.key(f.key);
                    using M = typename std::decay_t<decltype(f)>::Member;
                    auto const& v = value.*(f.member);
                    if constexpr (std::is_same_v<M, float>) {
                        w.f32(finite_for_writing(v));
                    } else if constexpr (requires {
                                             std::tuple_size<M>::value;
                                             v[0] + 0.0f;
                                         }) {
                        w.begin_array();
                        for (float x : v)
                            w.f32(finite_for_writing(x));
                        w.end_array();
                    } else {
                        json::Codec<M>::write(w, v);
                    }
                }(),
                ...);
        },
        table.fields);
}

// The codec of a record read by its field table and written by `write_fields_finite`.
template <class R, auto const& Table> struct FiniteFieldsCodec {
    static json::Result<void> read(json::Source& in, R& out, json::Hints = {})
    {
        return json::detail::read_record(in, Table, out);
    }
    template <class Out> static void write(Out& w, R const& v)
    {
        w.begin_object();
        write_fields_finite(w, Table, v);
        w.end_object();
    }
};

}
