#pragma once
// `vellomar-probe picture|region|paper|spin ...`: the geometry helpers and the picture
// intake from the command line.
//
//   vellomar-probe picture probe FILE              format= width= height= peak=, or the refusal
//   vellomar-probe picture decode FILE --budget N  the decoded size and layout, or the refusal
//   vellomar-probe region TAG                      language, region, paper, units, decimal
//   vellomar-probe paper NAME                      the paper's name and size, or none
//   vellomar-probe spin bounds|apply|extent ANGLE FLIPH FLIPV X Y W H
//                                                  (apply: the four corners turned about the centre)

#include "para.h"

#include <string>
#include <vector>

namespace vellomar::probe {

int picture_main(std::vector<std::string> const& args, InputReader const& read_input);
int region_main(std::vector<std::string> const& args);
int paper_main(std::vector<std::string> const& args);
int spin_main(std::vector<std::string> const& args);

}
