#pragma once
// The numbered functions the bridge offers: each id's module, name, argument types in
// wire order and result type (declared once, in function_table.def), and the handler that
// runs it. The table names every function the application may call; a function whose
// handler is not installed yet answers an error saying so. Handlers are installed by the
// areas that implement them through register_function, an internal hook that the C ABI
// does not expose.

#include "engine/bridge/wire.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vellomar::bridge {

enum class ResultType { Nothing, U64, U32, Text, Bytes };

// A function's successful result; the alternative must match the function's ResultType.
using WireResult = std::variant<std::monostate, uint64_t, uint32_t, std::string, std::vector<uint8_t>>;

// Success with the result, or the function's own error text.
using FunctionOutcome = std::expected<WireResult, std::string>;

// The decoded arguments of one call, by position in wire order. Asking for a position
// with another type than the table declares is a programming error and throws
// std::logic_error, which the bridge answers as a fault.
class CallArgs {
public:
    CallArgs() = default;
    explicit CallArgs(std::vector<WireValue> values)
        : m_values(std::move(values))
    {
    }

    size_t size() const { return m_values.size(); }
    uint64_t u64(size_t index) const { return get<uint64_t>(index); }
    uint32_t u32(size_t index) const { return get<uint32_t>(index); }
    float f32(size_t index) const { return get<float>(index); }
    bool boolean(size_t index) const { return get<bool>(index); }
    std::string const& text(size_t index) const { return get<std::string>(index); }
    std::vector<uint8_t> const& bytes(size_t index) const { return get<std::vector<uint8_t>>(index); }
    std::optional<std::string> const& optional_text(size_t index) const
    {
        return get<std::optional<std::string>>(index);
    }
    std::vector<std::string> const& text_list(size_t index) const { return get<std::vector<std::string>>(index); }

private:
    template <typename T> T const& get(size_t index) const
    {
        if (index >= m_values.size() || !std::holds_alternative<T>(m_values[index]))
            throw_type_mismatch(index);
        return std::get<T>(m_values[index]);
    }
    [[noreturn]] void throw_type_mismatch(size_t index) const;

    std::vector<WireValue> m_values;
};

using Handler = std::function<FunctionOutcome(CallArgs const&)>;

struct FunctionEntry {
    int32_t id = 0;
    std::string module; // "edit", "viewer" or "bridge"
    std::string name;
    std::vector<WireType> args;
    ResultType result = ResultType::Nothing;
    Handler handler; // empty while the function is not available yet
};

// The function of an id, or null for an id the bridge does not know. The entry stays
// valid while held, even if its handler is replaced meanwhile.
std::shared_ptr<FunctionEntry const> find_function(int32_t id);

// Every known function, ordered by id.
std::vector<FunctionEntry> function_table();

// Installs the handler of a function. An id in the table keeps its declared name and
// types and takes the handler; an id outside it adds a new function (tests use this to
// reach the frame with functions of their own).
void register_function(FunctionEntry entry);

// The text with which a function not available yet answers.
std::string not_available_text(FunctionEntry const& entry);

}
