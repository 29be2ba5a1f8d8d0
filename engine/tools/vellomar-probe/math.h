#pragma once
// `vellomar-probe math ...` and `vellomar-probe eq ...`: the equation model's operations
// and the EQ field instructions from the command line.

#include "para.h"

#include <string>
#include <vector>

namespace vellomar::probe {

int math_main(std::vector<std::string> const& args, InputReader const& read_input);
int eq_main(std::vector<std::string> const& args, InputReader const& read_input);

}
