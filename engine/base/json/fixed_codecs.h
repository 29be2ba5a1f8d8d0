#pragma once
// Codecs of two fixed-shape values: a character (char32_t, one Unicode scalar value) is a
// JSON text of exactly one character, and a std::array<T, N> is a JSON array of exactly N
// elements. Without the first, char32_t would be read and written as an integer.

#include "engine/base/json/codec.h"
#include "engine/base/json/utf8.h"

#include <array>
#include <fmt/core.h>

namespace vellomar::json {

namespace detail {

    // The one Unicode scalar value that `s` holds, or nothing when it holds another number of
    // characters (or text that is not UTF-8).
    std::optional<char32_t> single_character(std::string_view s);
    // Appends the UTF-8 form of `c`; a value that is no Unicode scalar value is written as
    // U+FFFD, so that what is written is always text that reads back.

}

template <> struct Codec<char32_t> {
    static Result<void> read(Source& in, char32_t& out, Hints = {})
    {
        auto shape = in.peek();
        if (!shape)
            return std::unexpected(shape.error());
        if (*shape != Shape::String)
            return std::unexpected(in.invalid_type("a character"));
        auto s = in.read_string();
        if (!s)
            return std::unexpected(s.error());
        auto c = detail::single_character(*s);
        if (!c)
            return std::unexpected(in.fail(text::invalid_value(found::string(*s), "a character")));
        out = *c;
        return {};
    }
    template <class Out> static void write(Out& w, char32_t c)
    {
        std::string s;
        append_utf8(s, c);
        w.string(s);
    }
};

template <class T, size_t N> struct Codec<std::array<T, N>> {
    static Result<void> read(Source& in, std::array<T, N>& out, Hints hints = {})
    {
        auto const expected = fmt::format("an array of length {}", N);
        auto shape = in.peek();
        if (!shape)
            return std::unexpected(shape.error());
        if (*shape != Shape::Array)
            return std::unexpected(in.invalid_type(expected));
        TRY(in.begin_array());
        std::array<T, N> items {};
        for (size_t i = 0; i < N; ++i) {
            auto more = in.next_element();
            if (!more)
                return std::unexpected(more.error());
            if (!*more)
                return std::unexpected(in.fail(text::invalid_length(i, expected)));
            TRY(Codec<T>::read(in, items[i], hints));
        }
        TRY(in.end_array(N));
        out = items;
        return {};
    }
    template <class Out> static void write(Out& w, std::array<T, N> const& v)
    {
        w.begin_array();
        for (auto const& item : v)
            Codec<T>::write(w, item);
        w.end_array();
    }
};

}
