#pragma once
// `vellomar-probe dib|metafile ...`: metafile bitmaps and pictures from the command line.
//
//   vellomar-probe dib decode FILE|HEX [--clip X,Y,W,H] [--rop CODE]
//       size, pixel checksum and transparency of a packed DIB (header, colours, pixels)
//   vellomar-probe metafile arc CX CY RX RY START SWEEP    the cubic operations of an arc
//   vellomar-probe metafile parse FILE                     size W H and the items per kind
//   vellomar-probe metafile size FILE                      the natural size in points
//   vellomar-probe metafile place FILE BOX.json [--crop L,T,R,B]
//       the placed items; BOX.json is [x0, y0, x1, y1] or {"x0": .., "y0": .., "x1": .., "y1": ..}

#include "para.h"

#include <string>
#include <vector>

namespace vellomar::probe {

int dib_main(std::vector<std::string> const& args, InputReader const& read_input);
int metafile_main(std::vector<std::string> const& args, InputReader const& read_input);

}
