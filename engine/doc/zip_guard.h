#pragma once
// Refuses ZIP archives that declare more entries than a reader will handle, before the ZIP
// library opens them. Only the declared counts are checked; the package readers bound the
// inflated sizes themselves.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vellomar::doc::zip_guard {

// The entry count the package readers allow.
inline constexpr uint64_t package_max_entries = 20000;

// Nothing when the archive may be opened, else the reason it may not.
std::optional<std::string> check(std::span<uint8_t const> bytes, uint64_t max_entries);

}
