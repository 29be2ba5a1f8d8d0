#include "engine/base/base64.h"

#include <gtest/gtest.h>

namespace vellomar::base {
namespace {

    std::vector<uint8_t> bytes(std::string_view s) { return { s.begin(), s.end() }; }

    TEST(Base64, EncodesRfc4648Vectors)
    {
        struct Case {
            std::string_view plain, encoded;
        };
        for (auto [plain, encoded] :
            { Case { "", "" }, Case { "f", "Zg==" }, Case { "fo", "Zm8=" }, Case { "foo", "Zm9v" },
                Case { "foob", "Zm9vYg==" }, Case { "fooba", "Zm9vYmE=" }, Case { "foobar", "Zm9vYmFy" } }) {
            EXPECT_EQ(base64_encode(plain), encoded);
            auto decoded = base64_decode(encoded);
            ASSERT_TRUE(decoded) << encoded;
            EXPECT_EQ(*decoded, bytes(plain));
        }
    }

    TEST(Base64, RoundTripsEveryByteValue)
    {
        std::vector<uint8_t> all;
        for (int i = 0; i < 256; ++i)
            all.push_back(uint8_t(i));
        for (size_t n = 0; n <= all.size(); n += 37) {
            std::span<uint8_t const> part(all.data(), n);
            auto decoded = base64_decode(base64_encode(part));
            ASSERT_TRUE(decoded);
            EXPECT_EQ(*decoded, std::vector<uint8_t>(part.begin(), part.end()));
        }
        EXPECT_EQ(base64_encode(std::string_view("\xfb\xff", 2)), "+/8=");
    }

    TEST(Base64, RefusesNonCanonicalText)
    {
        struct Case {
            std::string_view text, error;
        };
        for (auto [text, error] : {
                 Case { "aGk", "invalid length 3: not a multiple of 4" }, // padding left out
                 Case { "aGk=aGk=", "invalid padding at offset 3" }, // padding inside the text
                 Case { "a===", "invalid padding at offset 1" },
                 Case { "aG=k", "invalid padding at offset 2" },
                 Case { "aGk =", "invalid length 5: not a multiple of 4" },
                 Case { "aG k", "invalid symbol at offset 2" },
                 Case { "aGk\n", "invalid symbol at offset 3" },
                 Case { "aGk-", "invalid symbol at offset 3" }, // URL-safe alphabet is not ours
                 Case { "aGl=", "invalid last symbol at offset 2" }, // unused bits not zero
                 Case { "aR==", "invalid last symbol at offset 1" },
             }) {
            auto decoded = base64_decode(text);
            ASSERT_FALSE(decoded) << text;
            EXPECT_EQ(decoded.error(), error) << text;
        }
        EXPECT_TRUE(base64_decode("aGk="));
        EXPECT_TRUE(base64_decode("aQ=="));
    }

}
}
