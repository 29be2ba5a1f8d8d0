#pragma once

// Makes the typeface names the styles use resolve. Geist and Geist Mono are used when they
// are installed (install-deps fetches them when it can); otherwise "Geist" stands for Inter
// and then the system's interface font, and "GeistMono" for JetBrains Mono and then the
// system's monospaced font. Call once after the application object exists.

#include <QString>

namespace tessarin::theme {

void setUpAppFonts();

// The family that a style's font resolves to on this system (what the probe prints).
QString resolvedFamily(QString const& family);

// The Material icon font's family, from the Debian package.
inline constexpr char kIconFamily[] = "Material Icons";

} // namespace tessarin::theme
