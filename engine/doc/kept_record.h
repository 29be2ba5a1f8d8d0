#pragma once
// A record whose own model is built with a later area of the engine is held as the JSON
// object it was read from (a KeptRecord). That keeps it intact through reading, copying,
// comparing and writing the document until its area replaces the stand-in in place.
// JsonValue does the same for a member that may be any JSON value, not only an object.

#include "engine/base/try.h"
#include "engine/doc/json_support.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace vellomar::doc {

// Any JSON value kept as it was read (null when absent). Unlike a kept record it is not
// required to be an object, and it has no name of its own in errors.
struct JsonValue {
    nlohmann::json value;
    bool operator==(JsonValue const&) const = default;
};

// A type opts in by deriving from KeptRecord and naming itself in kept_record_name().
struct KeptRecord {
    nlohmann::json value = nlohmann::json::object();
    bool operator==(KeptRecord const&) const = default;
};

template <class T>
concept IsKeptRecord = std::is_base_of_v<KeptRecord, T> && requires(T const* p)
{
    {
        kept_record_name(p)
        } -> std::convertible_to<std::string_view>;
};

}

namespace vellomar::json {

// A kept record is any JSON object; other values fail with "expected struct <Name>".
template <doc::IsKeptRecord T> struct Codec<T> {
    static Result<void> read(Source& in, T& out, Hints = {})
    {
        auto shape = TRY(in.peek());
        if (shape != Shape::Object)
            return std::unexpected(in.invalid_type(detail::struct_expectation(kept_record_name(&out))));
        auto v = TRY(doc::read_any(in));
        out.value = std::move(v);
        return {};
    }
    template <class Out> static void write(Out& w, T const& v) { doc::write_any(w, v.value); }
};

template <> struct Codec<doc::JsonValue> {
    static Result<void> read(Source& in, doc::JsonValue& out, Hints = {})
    {
        out.value = TRY(doc::read_any(in));
        return {};
    }
    template <class Out> static void write(Out& w, doc::JsonValue const& v) { doc::write_any(w, v.value); }
};

}
