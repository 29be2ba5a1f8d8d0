#pragma once
// Helpers of the equation reader tests: a short text of an equation's structure, runs in
// double quotes (an upright run followed by "/p"), structures as name(arguments; ...); and
// the lines of a corpus file.

#include "engine/doc/math/math.h"

#include <string>
#include <vector>

namespace vellomar::doc::test {

std::string shape(MNodes const& nodes);

// One line of a corpus in tests/data/math: the input, a tab, the expected result.
struct CorpusLine {
    int number;
    std::string input, expected;
};
// The lines of tests/data/math/NAME, without empty lines and "#" comments.
std::vector<CorpusLine> load_corpus(std::string const& name);

}
