#pragma once
// `vellomar-probe doc ...`: reads a native JSON document and shows it.
//
//   vellomar-probe doc roundtrip FILE   the document written again, indented
//   vellomar-probe doc paths FILE       the body's paragraph paths in document order
//   vellomar-probe doc text FILE        the body's paragraphs, one per line

#include "para.h"

#include <string>
#include <vector>

namespace vellomar::probe {

int doc_main(std::vector<std::string> const& args, InputReader const& read_input);

}
