#pragma once

// The type scale: named text styles in logical pixels, with line height as a multiple of
// the size and letter spacing in pixels. No style sets a colour; callers add one.
//
// Proportional text is "Geist", monospaced "GeistMono". When those typefaces are not
// installed the font set-up (fonts.h) makes the names stand for Inter and JetBrains Mono,
// then for the system's interface and monospaced families.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tessarin::theme {

inline constexpr char kGeist[] = "Geist";
inline constexpr char kGeistMono[] = "GeistMono";

struct TextStyle {
    QString family = QString::fromLatin1(kGeist);
    double size = 14; // logical pixels; fractional sizes are kept
    int weight = 400; // 100 to 900
    double height = 1.0; // line height as a multiple of the size
    double letterSpacing = 0; // pixels
    std::optional<QColor> color = std::nullopt;

    bool isMono() const { return family == QLatin1String(kGeistMono); }
    // The fallback list of the family: "Geist", "system-ui" or "GeistMono", "monospace".
    QStringList fallbacks() const;
    // The same style with changes; each argument left unset keeps the style's own value.
    TextStyle with(std::optional<double> size = {}, std::optional<int> weight = {}, std::optional<double> height = {},
        std::optional<double> letterSpacing = {}) const;
    TextStyle withColor(QColor colour) const;
    // The line height in pixels.
    double lineHeight() const { return size * height; }
    friend bool operator==(TextStyle const&, TextStyle const&) = default;
};

TextStyle const& titleLargeTextStyle();
TextStyle const& titleMediumTextStyle();
TextStyle const& titleSmallTextStyle();
TextStyle const& subtitleLargeTextStyle();
TextStyle const& subtitleMediumTextStyle();
TextStyle const& bodyLargeTextStyle();
TextStyle const& bodyLargeSecondaryTextStyle();
TextStyle const& bodyMediumTextStyle();
TextStyle const& captionLargeTextStyle();
TextStyle const& captionMediumTextStyle();
TextStyle const& captionLightTextStyle();
TextStyle const& captionLightSecondaryTextStyle();
TextStyle const& monoCaptionTextStyle();
TextStyle const& kickerTextStyle();

// A GeistMono style in the colour and size.
TextStyle monoTextStyle(QColor colour, double size, double height = 1.33, double letterSpacing = 0, int weight = 500);

// A named style by its name ("bodyMediumTextStyle"), none for an unknown name.
std::optional<TextStyle> textStyleNamed(QString const& name);
QStringList textStyleNames();

// The font of a style: the family with its fallbacks, the pixel size (fractional sizes are
// set as points at the logical DPI, so they are not rounded), the weight and the letter
// spacing as absolute spacing.
QFont fontFor(TextStyle const& style);
// Gives the widget the style's font and, when the style has one, its colour.
void applyTextStyle(QWidget* widget, TextStyle const& style);

} // namespace tessarin::theme
