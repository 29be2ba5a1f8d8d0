#pragma once
// `vellomar-probe para ...`: runs one paragraph edit on a paragraph given as JSON.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vellomar::probe {

// Reads a named input ("-" for standard input); on failure answers nothing and says why.
using InputReader = std::function<std::optional<std::string>(std::string const& name, std::string& problem)>;

int para_main(std::vector<std::string> const& args, InputReader const& read_input);

}
