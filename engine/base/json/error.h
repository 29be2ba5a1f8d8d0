#pragma once
// Reader errors of the JSON layer. A read stops at its first error and yields no value;
// the error carries one of the fixed texts below and, when it came from JSON text, the
// line and column where reading stopped.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vellomar::json {

struct Location {
    uint64_t line = 1; // 1-based
    uint64_t column = 0; // 1-based byte column; 0 before the first character of a line
};

struct Error {
    std::string text;
    std::optional<Location> at;

    // The text, followed by " at line L column C" when the error has a place.
    std::string message() const;
    bool operator==(Error const&) const = default;
};

template <class T> using Result = std::expected<T, Error>;

// The description of a value met where another was expected ("integer `5`", "map", ...).
// Input quoted in an error text is cut to its first `base::limits::kErrorQuoteBytes`
// bytes (on a character boundary), and then followed by "..." and its length in bytes, so
// that a long input cannot make a long error line. With `escape`, quotation marks, reverse
// solidi and control characters are escaped by a backslash.
std::string quoted_excerpt(std::string_view s, std::string_view open, std::string_view close, bool escape);

namespace found {
    std::string null();
    std::string boolean(bool b);
    std::string unsigned_integer(uint64_t v);
    std::string signed_integer(int64_t v);
    std::string floating(double v);
    std::string string(std::string_view s);
    std::string sequence();
    std::string map();
    std::string unit_variant();
}

// The fixed error texts of every reader.
namespace text {
    std::string invalid_type(std::string_view found, std::string_view expected);
    std::string invalid_value(std::string_view found, std::string_view expected);
    std::string invalid_length(uint64_t n, std::string_view expected);
    std::string missing_field(std::string_view key);
    std::string duplicate_field(std::string_view key);
    // Lists the accepted names in declaration order, in backquotes.
    std::string unknown_variant(std::string_view name, std::span<std::string_view const> accepted);
}

// Makes an error without a place.
inline Error error(std::string text) { return Error { std::move(text), std::nullopt }; }

}
