#pragma once
// `vellomar-probe doc ...`: reads a native JSON document and shows it.
//
//   vellomar-probe doc roundtrip FILE   the document written again, indented
//   vellomar-probe doc paths FILE       the body's paragraph paths in document order
//   vellomar-probe doc text FILE        the body's paragraphs, one per line
//   vellomar-probe doc text FILE --view plain|shown|final [--story body|N]
//                                       a story's text in the view
//   vellomar-probe doc words FILE       the body's word count, list labels included
//   vellomar-probe doc fields FILE [--story body|N]
//                                       the story's field ranges and stray markers, one JSON line each
//   vellomar-probe doc note-options FILE --section INDEX --kind footnote|endnote
//   vellomar-probe doc run DOC OPS [--write OUT]
//                                       runs the operations of the JSON array OPS (objects
//                                       named by "op") and prints one result line each:
//                                       compact JSON or "error: MESSAGE"; --write saves the
//                                       document afterwards
//   vellomar-probe doc ranges FILE [--same-pointers]
//                                       the body's control ranges, orphans and balanced
//                                       blocks; whether balancing kept the blocks themselves
//   vellomar-probe doc controls FILE    each control of every story with whether both of
//                                       its ends are there

#include "para.h"

#include <string>
#include <vector>

namespace vellomar::probe {

int doc_main(std::vector<std::string> const& args, InputReader const& read_input);
int doc_run(std::vector<std::string> const& args, InputReader const& read_input);
int doc_controls_main(std::string const& command, std::vector<std::string> const& args, InputReader const& read_input);

}
