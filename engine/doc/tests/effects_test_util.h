#pragma once
// Shadows and glows for tests: the defaults with the leading numbers replaced.

#include "engine/doc/drawing/effects.h"

namespace vellomar::doc::testing {

inline Shadow shadow(float transparency = 60, float blur = 4, float distance = 3, float angle = 45)
{
    return Shadow { Rgb {}, transparency, blur, distance, angle, false };
}

inline Glow glow(float size = 5, float transparency = 60) { return Glow { Rgb { 21, 96, 130 }, size, transparency }; }

}
