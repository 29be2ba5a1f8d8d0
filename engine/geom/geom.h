#pragma once
// Engine geometry: what every area that places or draws things shares.
//   rect.h      axis-aligned rectangles
//   spin.h      rotation with flips, normalize_degrees
//   affine.h    affine transforms and bounding boxes in double precision
//   unit.h      measurement units and their JSON form
//   paper.h     the named paper sizes
//   region.h    regional defaults: paper, units, decimal separator
//   pixels.h    pixel-buffer budgets
//   saturate.h  saturating float-to-integer conversion
// The picture probe and decoders are a target of their own (picture/picture.h).

#include "engine/base/saturating_cast.h"
#include "engine/geom/affine.h"
#include "engine/geom/paper.h"
#include "engine/geom/pixels.h"
#include "engine/geom/rect.h"
#include "engine/geom/region.h"
#include "engine/geom/spin.h"
#include "engine/geom/unit.h"
