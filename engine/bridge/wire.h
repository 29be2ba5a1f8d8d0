#pragma once
// The byte forms of the values that cross the bridge, in both directions: numbers in the
// host's byte order, texts and byte lists as a signed 32-bit count and their bytes,
// optional texts behind a presence byte, lists of texts behind a signed 32-bit count.
// Nothing is aligned or padded.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vellomar::bridge {

enum class WireType { U64, U32, F32, Bool, Text, Bytes, OptionalText, TextList };

// One decoded argument. The alternatives follow WireType's order.
using WireValue = std::variant<uint64_t, uint32_t, float, bool, std::string, std::vector<uint8_t>,
    std::optional<std::string>, std::vector<std::string>>;

enum class WireErrorKind { PastEnd, InvalidUtf8, TrailingBytes, TooLong };

struct WireError {
    WireErrorKind kind;
    size_t offset = 0; // where the faulty field starts
    std::string message() const;
};

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code
// points above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// Reads values one after another; each read fails without moving when the field would
// run past the end.
class WireReader {
public:
    explicit WireReader(std::span<uint8_t const> bytes)
        : m_bytes(bytes)
    {
    }

    std::expected<uint64_t, WireError> u64();
    std::expected<uint32_t, WireError> u32();
    std::expected<float, WireError> f32();
    std::expected<bool, WireError> boolean();
    std::expected<std::string, WireError> text();
    std::expected<std::vector<uint8_t>, WireError> bytes();
    std::expected<std::optional<std::string>, WireError> optional_text();
    std::expected<std::vector<std::string>, WireError> text_list();
    std::expected<WireValue, WireError> value(WireType type);

    size_t consumed() const { return m_offset; }
    size_t remaining() const { return m_bytes.size() - m_offset; }

private:
    std::expected<std::span<uint8_t const>, WireError> take(size_t count);
    std::expected<int32_t, WireError> count();

    std::span<uint8_t const> m_bytes;
    size_t m_offset = 0;
};

// Decodes a whole argument buffer: every value in order, and nothing after the last.
std::expected<std::vector<WireValue>, WireError> decode_values(
    std::span<uint8_t const> bytes, std::span<WireType const> types);

// Appends values in their byte forms. A text or byte list longer than a signed 32-bit
// count can say is refused with TooLong.
class WireWriter {
public:
    void u8(uint8_t value) { m_bytes.push_back(value); }
    void u64(uint64_t value);
    void u32(uint32_t value);
    void f32(float value);
    void boolean(bool value) { u8(value ? 1 : 0); }
    std::expected<void, WireError> text(std::string_view value);
    std::expected<void, WireError> bytes(std::span<uint8_t const> value);
    std::expected<void, WireError> optional_text(std::optional<std::string> const& value);
    std::expected<void, WireError> text_list(std::span<std::string const> values);
    std::expected<void, WireError> value(WireValue const& value);

    std::vector<uint8_t> const& data() const { return m_bytes; }
    std::vector<uint8_t> take() { return std::move(m_bytes); }

private:
    void raw(void const* data, size_t size);
    std::vector<uint8_t> m_bytes;
};

}
