#pragma once
// Base64 in the standard alphabet (A-Z, a-z, 0-9, "+", "/") with "=" padding.
// The decoder is strict: it accepts only the text the encoder would write for the same
// bytes (canonical padding, zero unused bits, no whitespace), so every byte sequence has
// exactly one accepted spelling.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::base {

std::string base64_encode(std::span<uint8_t const> bytes);
std::string base64_encode(std::string_view bytes);

// On failure the error is a short description of the fault and where it lies,
// for example "invalid symbol at offset 4".
std::expected<std::vector<uint8_t>, std::string> base64_decode(std::string_view text);

}
