#pragma once
// Where the window buttons sit in the App's 44-px caption bar.

#include <optional>

namespace tessarin::host {

// The App draws its own caption bar, 44 px high; the host keeps the window buttons
// vertically centred in it.
inline constexpr double kCaptionBarHeight = 44.0;

// Where a window button of the given height should sit (its top edge, in the container's
// top-down coordinates) so that its centre is 22 px below the container's top edge.
// Answers nothing when the container is already within half a pixel of the caption bar's
// height, or when the button is already within half a pixel of its place: moving it then
// would only make it jitter between layout passes.
std::optional<double> alignedButtonTop(double containerHeight, double buttonTop, double buttonHeight);

}
