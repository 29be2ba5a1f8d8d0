#pragma once
// JSON support shared by the document model's records: owned boxes read and written like
// optional values, any JSON value read into a value tree and written back, and helpers for
// the records whose written form has to stay readable.

#include "engine/base/json/json.h"
#include "engine/doc/box.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

namespace vellomar::json::detail {
template <class M> struct IsOptionalLike<doc::Box<M>> : std::true_type {
};
}

namespace vellomar::json {

// A box reads null as empty and anything else as its value; an empty box is null.
template <class T> struct Codec<doc::Box<T>> : detail::NullableCodec<doc::Box<T>, T, true> {
};

}

namespace vellomar::doc {

// Reads any one JSON value from a source into a value tree, counting its nodes against the
// source's memory budget.
json::Result<nlohmann::json> read_any(json::Source& in);

template <class Out> void write_any(Out& w, nlohmann::json const& v)
{
    switch (v.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
        w.null();
        break;
    case nlohmann::json::value_t::boolean:
        w.boolean(v.get<bool>());
        break;
    case nlohmann::json::value_t::number_unsigned:
        w.u64(v.get<uint64_t>());
        break;
    case nlohmann::json::value_t::number_integer:
        w.i64(v.get<int64_t>());
        break;
    case nlohmann::json::value_t::number_float:
        w.f64(v.get<double>());
        break;
    case nlohmann::json::value_t::string:
        w.string(v.get_ref<std::string const&>());
        break;
    case nlohmann::json::value_t::binary:
        w.null();
        break;
    case nlohmann::json::value_t::array:
        w.begin_array();
        for (auto const& item : v)
            write_any(w, item);
        w.end_array();
        break;
    case nlohmann::json::value_t::object:
        w.begin_object();
        for (auto const& [key, item] : v.items()) {
            w.key(key);
            write_any(w, item);
        }
        w.end_object();
        break;
    }
}

// The value a required float field is written with. The JSON form has no spelling for a
// float that is not finite (null would not read back), so a NaN is written as 0 and an
// infinity as the largest finite value of its sign: a saved document always opens again.
inline float finite_for_writing(float v)
{
    if (std::isnan(v))
        return 0;
    if (std::isinf(v))
        return v > 0 ? FLT_MAX : -FLT_MAX;
    return v;
}

}

namespace vellomar::json {

// A pair of lengths (a size, a width and a height) written as a two-element array; values
// that are not finite are written as the finite values that read back. Every record with
// such a pair shares this one form.
template <> struct Codec<std::array<float, 2>> {
    static Result<void> read(Source& in, std::array<float, 2>& out, Hints = {});
    template <class Out> static void write(Out& w, std::array<float, 2> const& v)
    {
        w.begin_array();
        w.f32(doc::finite_for_writing(v[0]));
        w.f32(doc::finite_for_writing(v[1]));
        w.end_array();
    }
};

}
