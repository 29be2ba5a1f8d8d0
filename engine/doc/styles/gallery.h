#pragma once
// The built-in style gallery: the document defaults and the 54 styles that every new
// document starts from, and the eleven table styles that end it. The sheet itself is
// StyleSheet::builtin (style_sheet.h), which hands out copies of one instance built here.

#include "engine/doc/styles/style_sheet.h"

#include <vector>

namespace vellomar::doc {

// The gallery built afresh. StyleSheet::builtin gives the same sheet without rebuilding it.
StyleSheet build_gallery();

// The gallery's table styles after "TableGrid", in gallery order: "TableNormal", the two
// neutral designs, then a grid and a list design for each of the four accents.
std::vector<Style> table_styles();

}
