#pragma once
// The pull reader over UTF-8 JSON text. It knows the syntax only: callers ask for the next
// token and decide what it means. It keeps the byte index so that every error can say
// where reading stopped (1-based line, byte column), and it counts nesting so that more
// than `limits::kJsonMaxDepth` levels of arrays and objects are refused before any deeper
// work is done ("recursion limit exceeded"). It also holds the memory budget of the read
// (budget.h), which every value built from this text counts against.

#include "engine/base/json/budget.h"
#include "engine/base/json/error.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vellomar::json {

// A JSON number as read: integers keep their kind, everything else is a 64-bit float.
struct Number {
    enum class Kind { Unsigned, Signed, Float };
    Kind kind = Kind::Unsigned;
    uint64_t u = 0;
    int64_t i = 0;
    double f = 0;
    // A number read from text also keeps its own nearest 32-bit float, because rounding
    // the 64-bit value again can land one step off the nearest.
    float f32 = 0;
    bool has_f32 = false;

    static Number of_unsigned(uint64_t v) { return { Kind::Unsigned, v, 0, 0, 0, false }; }
    static Number of_signed(int64_t v) { return { Kind::Signed, 0, v, 0, 0, false }; }
    static Number of_float(double v) { return { Kind::Float, 0, 0, v, 0, false }; }
    std::string describe() const; // "integer `5`", "floating point `1.5`"
};

class TextReader {
public:
    explicit TextReader(std::string_view text);

    // The next byte after white space, or -1 at the end of the text.
    int peek();
    // Consumes the byte that peek() answered.
    void eat() { ++m_index; }
    bool at_end() const { return m_index >= m_text.size(); }

    // Where the last consumed byte stands, and where the next one stands.
    Location position() const;
    Location peek_position() const;
    Error error_here(std::string text) const { return Error { std::move(text), position() }; }
    Error error_at_peek(std::string text) const { return Error { std::move(text), peek_position() }; }

    // Tokens. Each expects the reader in front of its first byte (after peek()).
    Result<void> parse_literal(std::string_view word); // null, true, false
    Result<Number> parse_number();
    Result<std::string> parse_string();

    // Nesting: enter() before consuming an opening bracket, leave() after its closing one.
    Result<void> enter();
    void leave() { --m_depth; }
    int depth() const { return m_depth; }

    // The memory budget of everything built from this text.
    ReadBudget& budget() { return m_budget; }
    // Takes `bytes` from the budget, or the "memory limit exceeded" error at the last byte read.
    Result<void> charge(uint64_t bytes)
    {
        if (m_budget.take(bytes)) [[likely]]
            return {};
        return std::unexpected(error_here(m_budget.exceeded()));
    }

    // Validates and passes over one value of any shape.
    Result<void> skip_value();
    // Succeeds when only white space is left.
    Result<void> finish();

    // Array and object punctuation in the reader's own wording. After an opening bracket
    // was consumed: whether another element follows (consuming the comma before it). At
    // the end it answers false and leaves the closing bracket for close_array().
    Result<bool> next_in_array(bool first);
    // Consumes the closing bracket; anything else in its place is refused ("trailing
    // comma", "trailing characters"), so a reader that wants no more elements calls it.
    Result<void> close_array();
    // After "{": whether another key follows (consuming the comma before it); the key's
    // opening quote is the next byte when it answers true.
    Result<bool> next_in_object(bool first);
    Result<void> close_object();
    Result<void> parse_colon();

private:
    Result<void> skip_string();
    Result<Number> parse_float_text(size_t start);

    std::string_view m_text;
    size_t m_index = 0;
    int m_depth = 0;
    ReadBudget m_budget;
};

}
