#include "engine/base/siphash.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vellomar::base {
namespace {

    // The key 00 01 .. 0f of the SipHash paper's reference vectors, as two little-endian words.
    constexpr uint64_t kPaperK0 = 0x0706050403020100ULL;
    constexpr uint64_t kPaperK1 = 0x0f0e0d0c0b0a0908ULL;

    std::vector<uint8_t> counting(size_t n)
    {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i)
            v[i] = uint8_t(i);
        return v;
    }

    TEST(SipHash, CoreMatchesPaperVectors)
    {
        // SipHash-2-4 with key 00..0f over the messages 00, 00 01, ...: the reference table.
        struct Case {
            size_t length;
            uint64_t hash;
        };
        for (auto [length, hash] :
            { Case { 0, 0x726fdb47dd0e0e31ULL }, Case { 1, 0x74f839c593dc67fdULL }, Case { 7, 0xab0200f58b01d137ULL },
                Case { 8, 0x93f5f5799a932462ULL }, Case { 15, 0xa129ca6149be45e5ULL },
                Case { 16, 0x3f2acc7f57c29bdbULL }, Case { 63, 0x958a324ceb064572ULL } }) {
            auto msg = counting(length);
            EXPECT_EQ(siphash24(msg, kPaperK0, kPaperK1), hash) << length;
        }
    }

    TEST(SipHash, OneThreeWithZeroKeysMatchesPublishedValues)
    {
        struct Case {
            std::string message;
            uint64_t hash;
        };
        for (auto const& [message, hash] :
            { Case { "", 0xd1fba762150c532cULL }, Case { "digest-sip_hash", 0xce31007e34130c0aULL },
                Case { std::string(1000, 'x'), 0x1b47c0cc4dd21f05ULL } })
            EXPECT_EQ(siphash13(message), hash) << message.size();
        EXPECT_EQ(siphash13("", kPaperK0, kPaperK1), 0xabac0158050fc4dcULL);
    }

    TEST(SipHash, IncrementalEqualsOneShotForEverySplit)
    {
        std::string text;
        for (int i = 0; i < 40; ++i)
            text.push_back(char('a' + i % 26));
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            SipHasher13 h;
            h.write(std::string_view(text).substr(0, cut));
            h.write(std::string_view(text).substr(cut));
            EXPECT_EQ(h.finish(), siphash13(text)) << cut;
        }
    }

}
}
