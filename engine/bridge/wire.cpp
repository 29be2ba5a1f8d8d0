#include "engine/bridge/wire.h"

#include "engine/base/try.h"

#include <cstring>
#include <fmt/core.h>
#include <limits>

namespace vellomar::bridge {

std::string WireError::message() const
{
    switch (kind) {
    case WireErrorKind::PastEnd:
        return fmt::format("malformed argument buffer: a field at byte {} runs past the end", offset);
    case WireErrorKind::InvalidUtf8:
        return fmt::format("malformed argument buffer: the text at byte {} is not valid UTF-8", offset);
    case WireErrorKind::TrailingBytes:
        return fmt::format("malformed argument buffer: {} bytes of arguments, but the data length differs", offset);
    case WireErrorKind::TooLong:
        return "value too long for the bridge's 32-bit count";
    }
    return "malformed argument buffer";
}

bool is_valid_utf8(std::string_view bytes)
{
    auto const* p = reinterpret_cast<unsigned char const*>(bytes.data());
    size_t const n = bytes.size();
    size_t i = 0;
    while (i < n) {
        unsigned char const c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        uint32_t min = 0;
        uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        if (n - i < length)
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::expected<std::span<uint8_t const>, WireError> WireReader::take(size_t count)
{
    if (count > remaining())
        return std::unexpected(WireError { WireErrorKind::PastEnd, m_offset });
    auto const part = m_bytes.subspan(m_offset, count);
    m_offset += count;
    return part;
}

std::expected<int32_t, WireError> WireReader::count()
{
    auto raw = TRY(take(sizeof(int32_t)));
    int32_t value;
    std::memcpy(&value, raw.data(), sizeof value);
    return value;
}

std::expected<uint64_t, WireError> WireReader::u64()
{
    auto raw = TRY(take(sizeof(uint64_t)));
    uint64_t value;
    std::memcpy(&value, raw.data(), sizeof value);
    return value;
}

std::expected<uint32_t, WireError> WireReader::u32()
{
    auto raw = TRY(take(sizeof(uint32_t)));
    uint32_t value;
    std::memcpy(&value, raw.data(), sizeof value);
    return value;
}

std::expected<float, WireError> WireReader::f32()
{
    auto raw = TRY(take(sizeof(float)));
    float value;
    std::memcpy(&value, raw.data(), sizeof value);
    return value;
}

std::expected<bool, WireError> WireReader::boolean()
{
    auto raw = TRY(take(1));
    return (raw)[0] != 0;
}

std::expected<std::string, WireError> WireReader::text()
{
    size_t const start = m_offset;
    auto n = TRY(count());
    if (n <= 0)
        return std::string();
    auto raw = take(static_cast<size_t>(n));
    if (!raw) {
        m_offset = start;
        return std::unexpected(WireError { WireErrorKind::PastEnd, start });
    }
    std::string value(reinterpret_cast<char const*>(raw->data()), raw->size());
    if (!is_valid_utf8(value)) {
        m_offset = start;
        return std::unexpected(WireError { WireErrorKind::InvalidUtf8, start });
    }
    return value;
}

std::expected<std::vector<uint8_t>, WireError> WireReader::bytes()
{
    size_t const start = m_offset;
    auto n = TRY(count());
    if (n <= 0)
        return std::vector<uint8_t>();
    auto raw = take(static_cast<size_t>(n));
    if (!raw) {
        m_offset = start;
        return std::unexpected(WireError { WireErrorKind::PastEnd, start });
    }
    return std::vector<uint8_t>(raw->begin(), raw->end());
}

std::expected<std::optional<std::string>, WireError> WireReader::optional_text()
{
    size_t const start = m_offset;
    auto present = TRY(boolean());
    if (!present)
        return std::optional<std::string>();
    auto value = text();
    if (!value) {
        m_offset = start;
        return std::unexpected(value.error());
    }
    return std::optional<std::string>(std::move(*value));
}

std::expected<std::vector<std::string>, WireError> WireReader::text_list()
{
    size_t const start = m_offset;
    auto n = TRY(count());
    std::vector<std::string> values;
    for (int32_t i = 0; i < n; ++i) {
        // Every element needs at least its 4-byte count, so a huge element count in a
        // short buffer fails here before anything large is reserved.
        auto value = text();
        if (!value) {
            m_offset = start;
            return std::unexpected(value.error());
        }
        values.push_back(std::move(*value));
    }
    return values;
}

std::expected<WireValue, WireError> WireReader::value(WireType type)
{
    auto wrap = [](auto&& decoded) -> std::expected<WireValue, WireError> {
        if (!decoded)
            return std::unexpected(decoded.error());
        return WireValue(std::move(*decoded));
    };
    switch (type) {
    case WireType::U64:
        return wrap(u64());
    case WireType::U32:
        return wrap(u32());
    case WireType::F32:
        return wrap(f32());
    case WireType::Bool:
        return wrap(boolean());
    case WireType::Text:
        return wrap(text());
    case WireType::Bytes:
        return wrap(bytes());
    case WireType::OptionalText:
        return wrap(optional_text());
    case WireType::TextList:
        return wrap(text_list());
    }
    return std::unexpected(WireError { WireErrorKind::PastEnd, m_offset });
}

std::expected<std::vector<WireValue>, WireError> decode_values(
    std::span<uint8_t const> bytes, std::span<WireType const> types)
{
    WireReader reader(bytes);
    std::vector<WireValue> values;
    values.reserve(types.size());
    for (auto type : types) {
        auto value = TRY(reader.value(type));
        values.push_back(std::move(value));
    }
    if (reader.remaining() != 0)
        return std::unexpected(WireError { WireErrorKind::TrailingBytes, reader.consumed() });
    return values;
}

void WireWriter::raw(void const* data, size_t size)
{
    auto const* p = static_cast<uint8_t const*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

void WireWriter::u64(uint64_t value) { raw(&value, sizeof value); }

void WireWriter::u32(uint32_t value) { raw(&value, sizeof value); }

void WireWriter::f32(float value) { raw(&value, sizeof value); }

std::expected<void, WireError> WireWriter::text(std::string_view value)
{
    return bytes(std::span(reinterpret_cast<uint8_t const*>(value.data()), value.size()));
}

std::expected<void, WireError> WireWriter::bytes(std::span<uint8_t const> value)
{
    if (value.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return std::unexpected(WireError { WireErrorKind::TooLong, m_bytes.size() });
    auto const n = static_cast<int32_t>(value.size());
    raw(&n, sizeof n);
    raw(value.data(), value.size());
    return {};
}

std::expected<void, WireError> WireWriter::optional_text(std::optional<std::string> const& value)
{
    if (!value) {
        u8(0);
        return {};
    }
    u8(1);
    return text(*value);
}

std::expected<void, WireError> WireWriter::text_list(std::span<std::string const> values)
{
    if (values.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return std::unexpected(WireError { WireErrorKind::TooLong, m_bytes.size() });
    auto const n = static_cast<int32_t>(values.size());
    raw(&n, sizeof n);
    for (auto const& value : values)
        TRY(text(value));
    return {};
}

std::expected<void, WireError> WireWriter::value(WireValue const& value)
{
    return std::visit(
        [this](auto const& v) -> std::expected<void, WireError> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, uint64_t>)
                u64(v);
            else if constexpr (std::is_same_v<T, uint32_t>)
                u32(v);
            else if constexpr (std::is_same_v<T, float>)
                f32(v);
            else if constexpr (std::is_same_v<T, bool>)
                boolean(v);
            else if constexpr (std::is_same_v<T, std::string>)
                return text(v);
            else if constexpr (std::is_same_v<T, std::vector<uint8_t>>)
                return bytes(v);
            else if constexpr (std::is_same_v<T, std::optional<std::string>>)
                return optional_text(v);
            else
                return text_list(v);
            return {};
        },
        value);
}

}
