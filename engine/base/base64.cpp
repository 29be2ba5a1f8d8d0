#include "engine/base/base64.h"

#include <array>
#include <fmt/format.h>

namespace vellomar::base {

namespace {

    constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    constexpr std::array<int8_t, 256> make_decode_table()
    {
        std::array<int8_t, 256> table {};
        table.fill(-1);
        for (int i = 0; i < 64; ++i)
            table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
        return table;
    }

    constexpr auto kDecode = make_decode_table();

}

std::string base64_encode(std::span<uint8_t const> bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.append("==");
    } else if (rest == 2) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::string base64_encode(std::string_view bytes)
{
    return base64_encode(std::span(reinterpret_cast<uint8_t const*>(bytes.data()), bytes.size()));
}

std::expected<std::vector<uint8_t>, std::string> base64_decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::unexpected(fmt::format("invalid length {}: not a multiple of 4", text.size()));
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t q = 0; q < text.size(); q += 4) {
        bool const last = q + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            char const c = text[q + k];
            if (c == '=') {
                // Padding may only close the final quantum, in its last one or two places.
                if (!last || k < 2)
                    return std::unexpected(fmt::format("invalid padding at offset {}", q + k));
                ++padding;
                values[k] = 0;
                continue;
            }
            if (padding > 0)
                return std::unexpected(fmt::format("invalid padding at offset {}", q + k - padding));
            int8_t const v = kDecode[static_cast<uint8_t>(c)];
            if (v < 0)
                return std::unexpected(fmt::format("invalid symbol at offset {}", q + k));
            values[k] = v;
        }
        uint32_t const v = (uint32_t(values[0]) << 18) | (uint32_t(values[1]) << 12) | (uint32_t(values[2]) << 6)
            | uint32_t(values[3]);
        // A canonical encoder leaves the bits below the last byte zero; anything else would
        // give two spellings of the same bytes.
        if ((padding == 1 && (v & 0xff) != 0) || (padding == 2 && (v & 0xffff) != 0))
            return std::unexpected(fmt::format("invalid last symbol at offset {}", q + 3 - padding));
        out.push_back(uint8_t(v >> 16));
        if (padding < 2)
            out.push_back(uint8_t(v >> 8));
        if (padding < 1)
            out.push_back(uint8_t(v));
    }
    return out;
}

}
