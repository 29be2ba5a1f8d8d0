#include "engine/base/siphash.h"

#include <bit>
#include <cstring>

namespace vellomar::base {

namespace {

    inline void round(uint64_t (&v)[4])
    {
        v[0] += v[1];
        v[1] = std::rotl(v[1], 13);
        v[1] ^= v[0];
        v[0] = std::rotl(v[0], 32);
        v[2] += v[3];
        v[3] = std::rotl(v[3], 16);
        v[3] ^= v[2];
        v[0] += v[3];
        v[3] = std::rotl(v[3], 21);
        v[3] ^= v[0];
        v[2] += v[1];
        v[1] = std::rotl(v[1], 17);
        v[1] ^= v[2];
        v[2] = std::rotl(v[2], 32);
    }

    inline void init(uint64_t (&v)[4], uint64_t k0, uint64_t k1)
    {
        v[0] = k0 ^ 0x736f6d6570736575ULL;
        v[1] = k1 ^ 0x646f72616e646f6dULL;
        v[2] = k0 ^ 0x6c7967656e657261ULL;
        v[3] = k1 ^ 0x7465646279746573ULL;
    }

    template <int C> inline void compress(uint64_t (&v)[4], uint64_t m)
    {
        v[3] ^= m;
        for (int i = 0; i < C; ++i)
            round(v);
        v[0] ^= m;
    }

    template <int C, int D> inline uint64_t finalize(uint64_t (&v)[4], uint64_t tail, uint64_t length)
    {
        compress<C>(v, tail | (length << 56));
        v[2] ^= 0xff;
        for (int i = 0; i < D; ++i)
            round(v);
        return v[0] ^ v[1] ^ v[2] ^ v[3];
    }

    inline uint64_t load_le(uint8_t const* p)
    {
        uint64_t m = 0;
        for (int i = 7; i >= 0; --i)
            m = (m << 8) | p[i];
        return m;
    }

    template <int C, int D> uint64_t siphash(std::span<uint8_t const> bytes, uint64_t k0, uint64_t k1)
    {
        uint64_t v[4];
        init(v, k0, k1);
        size_t const whole = bytes.size() & ~size_t(7);
        for (size_t i = 0; i < whole; i += 8)
            compress<C>(v, load_le(bytes.data() + i));
        uint64_t tail = 0;
        for (size_t i = whole; i < bytes.size(); ++i)
            tail |= uint64_t(bytes[i]) << (8 * (i - whole));
        return finalize<C, D>(v, tail, bytes.size());
    }

}

uint64_t siphash13(std::span<uint8_t const> bytes, uint64_t k0, uint64_t k1) { return siphash<1, 3>(bytes, k0, k1); }

uint64_t siphash13(std::string_view bytes, uint64_t k0, uint64_t k1)
{
    return siphash<1, 3>(std::span(reinterpret_cast<uint8_t const*>(bytes.data()), bytes.size()), k0, k1);
}

uint64_t siphash24(std::span<uint8_t const> bytes, uint64_t k0, uint64_t k1) { return siphash<2, 4>(bytes, k0, k1); }

SipHasher13::SipHasher13(uint64_t k0, uint64_t k1) { init(m_v, k0, k1); }

void SipHasher13::write(std::string_view bytes)
{
    for (unsigned char const c : bytes) {
        m_tail |= uint64_t(c) << (8 * (m_length & 7));
        ++m_length;
        if ((m_length & 7) == 0) {
            compress<1>(m_v, m_tail);
            m_tail = 0;
        }
    }
}

uint64_t SipHasher13::finish() const
{
    uint64_t v[4];
    std::memcpy(v, m_v, sizeof v);
    return finalize<1, 3>(v, m_tail, m_length);
}

}
