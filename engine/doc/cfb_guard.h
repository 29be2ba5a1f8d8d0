#pragma once
// Refuses compound files (OLE2) whose sector allocation index cannot belong to a file of
// their size, before the compound-file reader follows it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vellomar::doc::cfb_guard {

// Nothing when the file may be opened, else the reason it may not.
std::optional<std::string> check(std::span<uint8_t const> bytes);

}
