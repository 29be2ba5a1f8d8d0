#pragma once
// Windows metafiles: WMF and EMF pictures played back into vector items.
//   path_geom.h  outlines of ellipses, rounded rectangles, arcs, chords, pies, poly-polygons
//   bytes.h      bounded little-endian reads and point lists
//   dib.h        the bitmaps metafile records carry
//   canvas.h     the device-context-like playback canvas
//   picture.h    parse, size, the WMF and EMF players, placement and text layout

#include "engine/metafile/bytes.h"
#include "engine/metafile/canvas.h"
#include "engine/metafile/dib.h"
#include "engine/metafile/path_geom.h"
#include "engine/metafile/picture.h"
