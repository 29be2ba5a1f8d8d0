#pragma once
// Byte stores: named immutable byte buffers shared between copies of a document (the
// media store and the package parts carried through unchanged), ordered by the names'
// byte values.
//
// JSON: an object from name to the bytes as standard Base64 text with padding, in name
// order. On reading, a value may also be an array of integers 0..255; a repeated name
// keeps the later value.

#include "engine/base/base64.h"
#include "engine/base/json/json.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vellomar::doc {

using Bytes = std::vector<uint8_t>;
using SharedBytes = std::shared_ptr<Bytes const>;
using ByteStore = std::map<std::string, SharedBytes>;

}

namespace vellomar::json {

template <> struct Codec<doc::SharedBytes> {
    static Result<void> read(Source& in, doc::SharedBytes& out, Hints = {});
    template <class Out> static void write(Out& w, doc::SharedBytes const& v)
    {
        w.string(v ? base::base64_encode(std::span<uint8_t const>(*v)) : std::string());
    }
};

template <> struct Codec<doc::ByteStore> {
    static Result<void> read(Source& in, doc::ByteStore& out, Hints = {});
    template <class Out> static void write(Out& w, doc::ByteStore const& v)
    {
        w.begin_object();
        for (auto const& [name, bytes] : v) {
            w.key(name);
            Codec<doc::SharedBytes>::write(w, bytes);
        }
        w.end_object();
    }
};

}
