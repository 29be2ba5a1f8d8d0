#pragma once
// JSON form of the per-level pairs of list instances and similar records: a two-element
// array [level, value]. Fewer elements are refused as an invalid length, more as surplus.

#include "engine/base/json/json.h"

#include <cstdint>
#include <utility>

namespace vellomar::json {

template <class B> struct Codec<std::pair<uint8_t, B>> {
    static Result<void> read(Source& in, std::pair<uint8_t, B>& out, Hints = {})
    {
        constexpr std::string_view expected = "a tuple of size 2";
        auto shape = in.peek();
        if (!shape)
            return std::unexpected(shape.error());
        if (*shape != Shape::Array)
            return std::unexpected(in.invalid_type(expected));
        TRY(in.begin_array());
        std::pair<uint8_t, B> value {};
        for (size_t i = 0; i < 2; ++i) {
            auto more = in.next_element();
            if (!more)
                return std::unexpected(more.error());
            if (!*more)
                return std::unexpected(in.fail(text::invalid_length(i, expected)));
            if (i == 0)
                TRY(Codec<uint8_t>::read(in, value.first));
            else
                TRY(Codec<B>::read(in, value.second));
        }
        TRY(in.end_array(2));
        out = std::move(value);
        return {};
    }
    template <class Out> static void write(Out& w, std::pair<uint8_t, B> const& v)
    {
        w.begin_array();
        w.u64(v.first);
        Codec<B>::write(w, v.second);
        w.end_array();
    }
};

}
