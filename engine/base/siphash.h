#pragma once
// SipHash-1-3, the engine's content fingerprint. Fingerprints use both keys zero and are
// compared only within one run of the engine, so the keyed form exists for completeness
// and tests. SipHash-2-4 shares the same core and is offered for checking the core
// against the reference vectors of the SipHash paper.

#include <cstdint>
#include <span>
#include <string_view>

namespace vellomar::base {

uint64_t siphash13(std::span<uint8_t const> bytes, uint64_t k0 = 0, uint64_t k1 = 0);
uint64_t siphash13(std::string_view bytes, uint64_t k0 = 0, uint64_t k1 = 0);
uint64_t siphash24(std::span<uint8_t const> bytes, uint64_t k0 = 0, uint64_t k1 = 0);

// Incremental SipHash-1-3 with zero keys, for fingerprints written straight from a
// JSON writer's byte sink without building the text first.
class SipHasher13 {
public:
    SipHasher13(uint64_t k0 = 0, uint64_t k1 = 0);
    void write(std::string_view bytes);
    uint64_t finish() const;

private:
    uint64_t m_v[4];
    uint64_t m_tail = 0;
    uint64_t m_length = 0;
};

}
