// Decoding of argument buffers from arbitrary bytes. The input starts with a type list
// (one count byte, then one byte per type) and the rest is the argument buffer.
//
// Every field's byte form has the same length whatever its value (a nonzero boolean is
// true, a negative count an empty text), so a buffer that decodes must re-encode to the
// same number of bytes and decode again to the same values. A failed read must leave the
// reader where it was, and a failed decode must point inside the buffer.

#include "engine/bridge/wire.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace vellomar::bridge;

namespace {

constexpr size_t kMaxTypes = 12;

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "wire fuzz: %s\n", what);
        std::abort();
    }
}

// Values equal, floats by their bits (a NaN must come back as the same NaN).
bool same(WireValue const& a, WireValue const& b)
{
    if (a.index() != b.index())
        return false;
    if (auto const* fa = std::get_if<float>(&a))
        return std::memcmp(fa, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t const type_count = std::min<size_t>(data[0] % (kMaxTypes + 1), size - 1);
    std::vector<WireType> types;
    for (size_t i = 0; i < type_count; ++i)
        types.push_back(static_cast<WireType>(data[1 + i] % 8));
    std::span<uint8_t const> const buffer(data + 1 + type_count, size - 1 - type_count);

    auto decoded = decode_values(buffer, types);
    if (decoded) {
        require(decoded->size() == types.size(), "a decoded buffer has another number of values than types");
        WireWriter writer;
        for (size_t i = 0; i < types.size(); ++i) {
            require((*decoded)[i].index() == static_cast<size_t>(types[i]), "a value has another type than asked");
            require(writer.value((*decoded)[i]).has_value(), "a decoded value cannot be written back");
        }
        auto const encoded = writer.take();
        require(encoded.size() == buffer.size(), "the re-encoded buffer has another length");
        auto again = decode_values(encoded, types);
        require(again.has_value(), "the re-encoded buffer does not decode");
        for (size_t i = 0; i < types.size(); ++i)
            require(same((*decoded)[i], (*again)[i]), "a value changed through a round trip");
    } else {
        require(decoded.error().offset <= buffer.size(), "an error points past the end of the buffer");
        require(!decoded.error().message().empty(), "an error has no text");
    }

    // The same reads one by one: a failed read leaves the reader where it was.
    WireReader reader(buffer);
    for (auto type : types) {
        size_t const before = reader.consumed();
        auto value = reader.value(type);
        if (!value) {
            require(reader.consumed() == before, "a failed read moved the reader");
            break;
        }
        require(reader.consumed() + reader.remaining() == buffer.size(), "the reader lost count of its bytes");
    }
    (void)is_valid_utf8(std::string_view(reinterpret_cast<char const*>(buffer.data()), buffer.size()));
    return 0;
}
