#include "engine/bridge/wire.h"

#include <cctype>
#include <cstring>
#include <gmock/gmock.h>

using namespace vellomar::bridge;
using ::testing::ElementsAre;

namespace {

std::vector<uint8_t> i32(int32_t value)
{
    std::vector<uint8_t> out(4);
    std::memcpy(out.data(), &value, 4);
    return out;
}

std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (auto const& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<uint8_t> raw(std::string_view text) { return { text.begin(), text.end() }; }

}

TEST(WireCodec, EveryTypeRoundTrips)
{
    std::vector<WireValue> const values {
        uint64_t(0xFEDCBA9876543210ull),
        uint32_t(0xDEADBEEF),
        -1.5f,
        true,
        std::string("caf\xC3\xA9 \xF0\x9F\x93\x84"),
        std::vector<uint8_t> { 0, 255, 7 },
        std::optional<std::string>("pw"),
        std::optional<std::string>(),
        std::vector<std::string> { "a", "", "b\xC3\xA4" },
        std::string(),
    };
    std::vector<WireType> const types { WireType::U64, WireType::U32, WireType::F32, WireType::Bool, WireType::Text,
        WireType::Bytes, WireType::OptionalText, WireType::OptionalText, WireType::TextList, WireType::Text };

    WireWriter writer;
    for (auto const& value : values)
        ASSERT_TRUE(writer.value(value));
    auto decoded = decode_values(writer.data(), types);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, values);
}

TEST(WireCodec, ByteFormsAreUnpaddedHostOrder)
{
    WireWriter writer;
    writer.u32(1);
    writer.boolean(true);
    ASSERT_TRUE(writer.text("hi"));
    ASSERT_TRUE(writer.optional_text(std::nullopt));
    EXPECT_THAT(writer.data(), ElementsAre(1, 0, 0, 0, 1, 2, 0, 0, 0, 'h', 'i', 0));
}

struct DecodeCase {
    char const* name;
    std::vector<uint8_t> bytes;
    std::vector<WireType> types;
    std::optional<WireErrorKind> error; // nothing: decodes to `expected`
    std::vector<WireValue> expected;
};

void PrintTo(DecodeCase const& c, std::ostream* os) { *os << c.name; }

class WireDecode : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(WireDecode, Decodes)
{
    auto const& c = GetParam();
    auto decoded = decode_values(c.bytes, c.types);
    if (c.error) {
        ASSERT_FALSE(decoded) << c.name;
        EXPECT_EQ(decoded.error().kind, *c.error) << c.name << ": " << decoded.error().message();
    } else {
        ASSERT_TRUE(decoded) << c.name << ": " << decoded.error().message();
        EXPECT_EQ(*decoded, c.expected) << c.name;
    }
}

using enum WireType;
using Str = std::string;
using Opt = std::optional<std::string>;
using List = std::vector<std::string>;
using Blob = std::vector<uint8_t>;

INSTANTIATE_TEST_SUITE_P(Cases, WireDecode,
    ::testing::Values(DecodeCase { "negative text count is the empty text", i32(-5), { Text }, {}, { Str() } },
        DecodeCase { "negative count, then bytes the call does not consume", cat({ i32(-2), raw("ab") }), { Text },
            WireErrorKind::TrailingBytes, {} },
        DecodeCase { "negative byte-list count is the empty list", i32(-1), { Bytes }, {}, { Blob() } },
        DecodeCase { "negative list count is the empty list", i32(-7), { TextList }, {}, { List() } },
        DecodeCase {
            "presence byte 2 counts as present", cat({ { 2 }, i32(1), raw("x") }), { OptionalText }, {}, { Opt("x") } },
        DecodeCase { "presence byte 0 reads nothing more", { 0 }, { OptionalText }, {}, { Opt() } },
        DecodeCase { "bool: any nonzero byte is true", { 0, 1, 255 }, { Bool, Bool, Bool }, {}, { false, true, true } },
        DecodeCase {
            "one byte too many", cat({ i32(1), raw("a"), { 0 } }), { Text }, WireErrorKind::TrailingBytes, {} },
        DecodeCase { "no arguments and no bytes", {}, {}, {}, {} },
        DecodeCase { "no arguments but one byte", { 9 }, {}, WireErrorKind::TrailingBytes, {} },
        DecodeCase { "u64 one byte short", Blob(7, 0), { U64 }, WireErrorKind::PastEnd, {} },
        DecodeCase { "f32 one byte short", Blob(3, 0), { F32 }, WireErrorKind::PastEnd, {} },
        DecodeCase { "text count past the end", cat({ i32(5), raw("abcd") }), { Text }, WireErrorKind::PastEnd, {} },
        DecodeCase { "text count cut short", { 1, 0 }, { Text }, WireErrorKind::PastEnd, {} },
        DecodeCase { "huge list count in a short buffer", cat({ i32(0x7FFFFFFF), i32(0) }), { TextList },
            WireErrorKind::PastEnd, {} },
        DecodeCase { "missing second argument", Blob(8, 0), { U64, U32 }, WireErrorKind::PastEnd, {} },
        DecodeCase { "overlong encoding", cat({ i32(2), { 0xC0, 0x80 } }), { Text }, WireErrorKind::InvalidUtf8, {} },
        DecodeCase {
            "encoded surrogate", cat({ i32(3), { 0xED, 0xA0, 0x80 } }), { Text }, WireErrorKind::InvalidUtf8, {} },
        DecodeCase { "lone continuation byte", cat({ i32(1), { 0x80 } }), { Text }, WireErrorKind::InvalidUtf8, {} },
        DecodeCase {
            "sequence cut inside the text", cat({ i32(2), { 0xE2, 0x82 } }), { Text }, WireErrorKind::InvalidUtf8, {} },
        DecodeCase { "code point above U+10FFFF", cat({ i32(4), { 0xF4, 0x90, 0x80, 0x80 } }), { Text },
            WireErrorKind::InvalidUtf8, {} },
        DecodeCase { "invalid UTF-8 inside an optional text", cat({ { 1 }, i32(1), { 0xFF } }), { OptionalText },
            WireErrorKind::InvalidUtf8, {} },
        DecodeCase { "invalid UTF-8 in a list element", cat({ i32(2), i32(1), raw("a"), i32(1), { 0xFE } }),
            { TextList }, WireErrorKind::InvalidUtf8, {} },
        DecodeCase {
            "byte lists may hold any bytes", cat({ i32(2), { 0xFF, 0xC0 } }), { Bytes }, {}, { Blob { 0xFF, 0xC0 } } }),
    [](auto const& info) {
        std::string name;
        for (char c : std::string_view(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(WireCodec, Utf8Validation)
{
    struct Case {
        std::string_view bytes;
        bool valid;
    };
    Case const cases[] = {
        { "", true },
        { "plain", true },
        { "\xC3\xA9", true },
        { "\xEF\xBF\xBD", true },
        { "\xF0\x9F\x98\x80", true },
        { "\xF4\x8F\xBF\xBF", true }, // U+10FFFF
        { "\xE0\x9F\xBF", false }, // overlong three-byte form
        { "\xF0\x8F\xBF\xBF", false }, // overlong four-byte form
        { "\xED\xBF\xBF", false }, // U+DFFF
        { "\xF8\x88\x80\x80\x80", false }, // five-byte form
        { "a\xC3", false },
    };
    for (auto const& c : cases)
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << ::testing::PrintToString(std::string(c.bytes));
}
