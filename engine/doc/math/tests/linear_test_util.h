#pragma once
// A short text of an equation's structure for the linear format tests: runs in double
// quotes (an upright run followed by "/p"), structures as name(arguments; ...).

#include "engine/doc/math/math.h"

#include <string>

namespace vellomar::doc::test {

std::string shape(MNodes const& nodes);

}
