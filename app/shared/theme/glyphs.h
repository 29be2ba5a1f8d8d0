#pragma once

// Icons drawn from the Material icon font (Debian's fonts-material-design-icons-iconfont,
// which ships the filled variant only), at any size and in any colour.

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace tessarin::theme {

// The glyphs the shared controls use, by their codepoints in the font.
enum class Glyph : char16_t {
    add = 0xe145,
    article = 0xef42,
    attachFile = 0xe226,
    chat = 0xe0b7,
    checkCircle = 0xe86c,
    chevronRight = 0xe5cc,
    close = 0xe5cd,
    code = 0xe86f,
    dashboard = 0xe871,
    description = 0xe873,
    errorOutline = 0xe001,
    folder = 0xe2c7,
    history = 0xe889,
    home = 0xe88a,
    image = 0xe3f4,
    inbox = 0xe156,
    menuBook = 0xea19,
    moreHoriz = 0xe5d3,
    openInNew = 0xe89e,
    pictureAsPdf = 0xe415,
    publicGlobe = 0xe80b,
    refresh = 0xe5d5,
    save = 0xe161,
    tableChart = 0xe265,
    textFields = 0xe262,
    verticalSplit = 0xe949,
    visibility = 0xe8f4,
};

// Whether the icon font is installed; without it glyphs draw nothing.
bool glyphFontAvailable();
// Draws the glyph centred in the rectangle at `size` pixels.
void paintGlyph(QPainter& painter, QRectF const& rect, Glyph glyph, QColor const& colour, double size);
// An icon of the glyph, drawn at every size asked of it.
QIcon glyphIcon(Glyph glyph, QColor const& colour);

} // namespace tessarin::theme
