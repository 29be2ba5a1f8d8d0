#pragma once
// Writes WMF and EMF files byte by byte for tests: headers and records with exactly the
// values a test names, hostile ones included. Integers are little-endian.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace tessarin::test_support {

class MetafileBuilder {
public:
    std::vector<uint8_t> bytes;

    MetafileBuilder& raw(void const* p, size_t n)
    {
        auto const* b = static_cast<uint8_t const*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    MetafileBuilder& u8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    MetafileBuilder& u16(uint16_t v) { return raw(&v, 2); }
    MetafileBuilder& i16(int16_t v) { return raw(&v, 2); }
    MetafileBuilder& u32(uint32_t v) { return raw(&v, 4); }
    MetafileBuilder& i32(int32_t v) { return raw(&v, 4); }
    MetafileBuilder& f32(float v) { return raw(&v, 4); }
    MetafileBuilder& zeros(size_t n)
    {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    MetafileBuilder& append(std::vector<uint8_t> const& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // Overwrites a 32-bit value already written.
    void patch_u32(size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

    // --- WMF ---

    // The placeable header: box and units per inch (22 bytes).
    MetafileBuilder& wmf_placeable(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t units_per_inch)
    {
        u32(0x9AC6CDD7).u16(0).i16(left).i16(top).i16(right).i16(bottom).u16(units_per_inch).u32(0).u16(0);
        return *this;
    }
    // The standard header of 9 words (type 1, version 0x0300).
    MetafileBuilder& wmf_header(uint16_t header_words = 9, uint16_t version = 0x0300)
    {
        u16(1).u16(header_words).u16(version).u32(0).u16(0).u32(0).u16(0);
        return *this;
    }
    // A record of the function with 16-bit parameters; the size is counted in words.
    MetafileBuilder& wmf(uint16_t function, std::initializer_list<int32_t> params = {})
    {
        u32(uint32_t(3 + params.size())).u16(function);
        for (int32_t p : params)
            u16(uint16_t(p));
        return *this;
    }
    // A record with a size word the test chooses and the given payload bytes.
    MetafileBuilder& wmf_sized(uint32_t words, uint16_t function, std::vector<uint8_t> const& payload = {})
    {
        u32(words).u16(function);
        return append(payload);
    }
    MetafileBuilder& wmf_end() { return wmf(0); }

    // --- EMF ---

    // The 88-byte header record: bounds (device units), frame (0.01 mm), device pixels and
    // millimetres.
    MetafileBuilder& emf_header(std::initializer_list<int32_t> bounds, std::initializer_list<int32_t> frame,
        int32_t px_x = 960, int32_t px_y = 960, int32_t mm_x = 254, int32_t mm_y = 254, uint32_t size = 88)
    {
        u32(1).u32(size);
        for (int32_t v : bounds)
            i32(v);
        for (int32_t v : frame)
            i32(v);
        u32(0x464D4520).u32(0x10000).u32(0).u32(0).u16(0).u16(0).u32(0).u32(0).u32(0);
        i32(px_x).i32(px_y).i32(mm_x).i32(mm_y);
        return *this;
    }
    // A record of the type with 32-bit parameters; the size is counted in bytes.
    MetafileBuilder& emf(uint32_t type, std::initializer_list<int32_t> params = {})
    {
        u32(type).u32(uint32_t(8 + 4 * params.size()));
        for (int32_t p : params)
            i32(p);
        return *this;
    }
    // A record whose payload the test writes itself; returns the record's start so that
    // its size can be patched with emf_close.
    size_t emf_open(uint32_t type)
    {
        size_t const at = bytes.size();
        u32(type).u32(0);
        return at;
    }
    MetafileBuilder& emf_close(size_t at)
    {
        while ((bytes.size() - at) % 4 != 0)
            u8(0);
        patch_u32(at + 4, uint32_t(bytes.size() - at));
        return *this;
    }
    MetafileBuilder& emf_end() { return emf(14, { 0, 0, 20 }); }

    // A packed DIB: a 40-byte header, a colour table and rows of pixel bytes.
    static std::vector<uint8_t> dib(int32_t width, int32_t height, uint16_t bits, std::vector<uint32_t> const& colours,
        std::vector<uint8_t> const& pixels, uint32_t compression = 0)
    {
        MetafileBuilder b;
        b.u32(40).i32(width).i32(height).u16(1).u16(bits).u32(compression).u32(0).i32(0).i32(0);
        b.u32(uint32_t(colours.size())).u32(0);
        for (uint32_t c : colours)
            b.u32(c);
        b.append(pixels);
        return b.bytes;
    }
};

}
