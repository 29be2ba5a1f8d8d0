#include "app/shared/theme/text_styles.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>
#include <utility>

namespace tessarin::theme {

namespace {

    TextStyle geist(double size, int weight, double height, double letterSpacing = 0)
    {
        return TextStyle { QString::fromLatin1(kGeist), size, weight, height, letterSpacing, std::nullopt };
    }

    TextStyle mono(double size, int weight, double height)
    {
        return TextStyle { QString::fromLatin1(kGeistMono), size, weight, height, 0, std::nullopt };
    }

    struct Named {
        char const* name;
        TextStyle const& (*style)();
    };

    std::array<Named, 14> const kNamed { {
        { "titleLargeTextStyle", &titleLargeTextStyle },
        { "titleMediumTextStyle", &titleMediumTextStyle },
        { "titleSmallTextStyle", &titleSmallTextStyle },
        { "subtitleLargeTextStyle", &subtitleLargeTextStyle },
        { "subtitleMediumTextStyle", &subtitleMediumTextStyle },
        { "bodyLargeTextStyle", &bodyLargeTextStyle },
        { "bodyLargeSecondaryTextStyle", &bodyLargeSecondaryTextStyle },
        { "bodyMediumTextStyle", &bodyMediumTextStyle },
        { "captionLargeTextStyle", &captionLargeTextStyle },
        { "captionMediumTextStyle", &captionMediumTextStyle },
        { "captionLightTextStyle", &captionLightTextStyle },
        { "captionLightSecondaryTextStyle", &captionLightSecondaryTextStyle },
        { "monoCaptionTextStyle", &monoCaptionTextStyle },
        { "kickerTextStyle", &kickerTextStyle },
    } };

    QFont::Weight qtWeight(int weight)
    {
        // Qt 6 weights are the CSS weights.
        return static_cast<QFont::Weight>(std::clamp(weight, 100, 900));
    }

    double logicalDpi()
    {
        auto* screen = QGuiApplication::primaryScreen();
        return screen ? screen->logicalDotsPerInchY() : 96.0;
    }

} // namespace

QStringList TextStyle::fallbacks() const
{
    if (isMono())
        return { QString::fromLatin1(kGeistMono), QStringLiteral("monospace") };
    return { QString::fromLatin1(kGeist), QStringLiteral("system-ui") };
}

TextStyle TextStyle::with(std::optional<double> newSize, std::optional<int> newWeight, std::optional<double> newHeight,
    std::optional<double> newLetterSpacing) const
{
    TextStyle copy = *this;
    copy.size = newSize.value_or(size);
    copy.weight = newWeight.value_or(weight);
    copy.height = newHeight.value_or(height);
    copy.letterSpacing = newLetterSpacing.value_or(letterSpacing);
    return copy;
}

TextStyle TextStyle::withColor(QColor colour) const
{
    TextStyle copy = *this;
    copy.color = colour;
    return copy;
}

#define TESSARIN_TEXT_STYLE(name, ...)                                                                                 \
    TextStyle const& name()                                                                                            \
    {                                                                                                                  \
        static TextStyle const style = __VA_ARGS__;                                                                    \
        return style;                                                                                                  \
    }

TESSARIN_TEXT_STYLE(titleLargeTextStyle, geist(36, 800, 0.96, -1.2))
TESSARIN_TEXT_STYLE(titleMediumTextStyle, geist(30, 800, 1.0, -0.9))
TESSARIN_TEXT_STYLE(titleSmallTextStyle, geist(22, 700, 1.27, -0.3))
TESSARIN_TEXT_STYLE(subtitleLargeTextStyle, geist(20, 600, 1.2, -0.2))
TESSARIN_TEXT_STYLE(subtitleMediumTextStyle, geist(17, 600, 1.29, -0.41))
TESSARIN_TEXT_STYLE(bodyLargeTextStyle, geist(15, 400, 1.6))
TESSARIN_TEXT_STYLE(bodyLargeSecondaryTextStyle, bodyLargeTextStyle())
TESSARIN_TEXT_STYLE(bodyMediumTextStyle, geist(14, 400, 1.5))
TESSARIN_TEXT_STYLE(captionLargeTextStyle, geist(13, 600, 1.35))
TESSARIN_TEXT_STYLE(captionMediumTextStyle, geist(12.5, 400, 1.55))
TESSARIN_TEXT_STYLE(captionLightTextStyle, mono(11, 400, 1.33))
TESSARIN_TEXT_STYLE(captionLightSecondaryTextStyle, captionLightTextStyle())
TESSARIN_TEXT_STYLE(monoCaptionTextStyle, mono(11, 500, 1.33))
TESSARIN_TEXT_STYLE(kickerTextStyle, geist(11, 700, 1.0, 0.88))

#undef TESSARIN_TEXT_STYLE

TextStyle monoTextStyle(QColor colour, double size, double height, double letterSpacing, int weight)
{
    TextStyle style = mono(size, weight, height);
    style.letterSpacing = letterSpacing;
    style.color = colour;
    return style;
}

std::optional<TextStyle> textStyleNamed(QString const& name)
{
    for (auto const& named : kNamed)
        if (name == QLatin1String(named.name))
            return named.style();
    return std::nullopt;
}

QStringList textStyleNames()
{
    QStringList names;
    for (auto const& named : kNamed)
        names << QString::fromLatin1(named.name);
    return names;
}

QFont fontFor(TextStyle const& style)
{
    QFont font;
    font.setFamilies(style.fallbacks());
    font.setStyleHint(style.isMono() ? QFont::Monospace : QFont::SansSerif);
    // Points at the logical DPI keep fractional pixel sizes such as 12.5.
    font.setPointSizeF(style.size * 72.0 / logicalDpi());
    font.setWeight(qtWeight(style.weight));
    if (style.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return font;
}

void applyTextStyle(QWidget* widget, TextStyle const& style)
{
    if (!widget)
        return;
    widget->setFont(fontFor(style));
    if (style.color) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, *style.color);
        palette.setColor(QPalette::Text, *style.color);
        palette.setColor(QPalette::ButtonText, *style.color);
        widget->setPalette(palette);
    }
}

} // namespace tessarin::theme
