#include "host/services/caption_buttons.h"

#include <cmath>

namespace tessarin::host {

std::optional<double> alignedButtonTop(double containerHeight, double buttonTop, double buttonHeight)
{
    double const shortfall = (kCaptionBarHeight - containerHeight) * 0.5;
    if (std::abs(shortfall) < 0.5)
        return std::nullopt;
    double const centre = containerHeight * 0.5 + shortfall;
    double const top = centre - buttonHeight * 0.5;
    if (std::abs(buttonTop - top) < 0.5)
        return std::nullopt;
    return top;
}

}
