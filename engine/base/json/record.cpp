#include "engine/base/json/record.h"

#include "engine/base/try.h"

#include <fmt/core.h>

namespace vellomar::json::detail {

std::string struct_expectation(std::string_view name) { return fmt::format("struct {}", name); }

std::string struct_length_expectation(std::string_view name, size_t fields)
{
    return fmt::format("struct {} with {} element{}", name, fields, fields == 1 ? "" : "s");
}

std::string union_expectation(std::string_view name) { return fmt::format("internally tagged enum {}", name); }

// Null from every input; buffered content also takes an empty object in its place.
Result<void> read_unit(Source& in)
{
    auto shape = TRY(in.peek());
    if (shape == Shape::Object && in.at_empty_object())
        return in.skip();
    if (shape != Shape::Null)
        return std::unexpected(in.invalid_type("unit"));
    return in.read_null();
}

std::string variant_index_expectation(size_t n) { return fmt::format("variant index 0 <= i < {}", n); }

}
