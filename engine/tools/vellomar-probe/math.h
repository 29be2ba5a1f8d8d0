#pragma once
// `vellomar-probe math ...` and `vellomar-probe eq ...`: the equation model's operations
// and the EQ field instructions from the command line.

#include "output.h"
#include "para.h"

#include "engine/base/json/json.h"

#include <optional>
#include <string>
#include <vector>

namespace vellomar::probe {

int math_main(std::vector<std::string> const& args, InputReader const& read_input);
// Prints the family's usage; the status of a usage mistake.
int math_usage();
// JSON text given inline, or "-" for standard input.
std::optional<std::string> math_json_argument(
    std::string const& arg, InputReader const& read_input, std::string& problem);
// A value of type T from a JSON argument; on failure nothing, with the error printed and
// its status in `status`.
template <class T> std::optional<T> math_read_json(std::string const& arg, InputReader const& read_input, int& status)
{
    std::string problem;
    auto text = math_json_argument(arg, read_input, problem);
    if (!text) {
        status = fail(problem);
        return std::nullopt;
    }
    auto value = json::from_text<T>(*text);
    if (!value) {
        status = fail(value.error().message());
        return std::nullopt;
    }
    return std::move(*value);
}
// The LaTeX commands (latex, to-latex, latex-roundtrip) and the editing commands (edit,
// actions, caret) of `vellomar-probe math`; nothing when `command` is none of them.
std::optional<int> math_latex_command(
    std::string const& command, std::vector<std::string> const& args, InputReader const& read_input);
std::optional<int> math_edit_command(
    std::string const& command, std::vector<std::string> const& args, InputReader const& read_input);
int eq_main(std::vector<std::string> const& args, InputReader const& read_input);

}
