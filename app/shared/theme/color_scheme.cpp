#include "app/shared/theme/color_scheme.h"

#include <cmath>

namespace tessarin::theme {

namespace {

    QColor argb(quint32 value) { return QColor::fromRgba(value); }

    ColorScheme lightScheme()
    {
        ColorScheme s;
        s.dark = false;
        s.primary = argb(0xFF3ECF8E);
        s.onPrimary = argb(0xFF0A0A0A);
        s.secondary = argb(0xFF4FD89A);
        s.onSecondary = argb(0xFF0A0A0A);
        s.error = argb(0xFFB3261E);
        s.onError = argb(0xFFFFFFFF);
        s.surface = argb(0xFFFFFFFF);
        s.onSurface = argb(0xFF171717);
        s.primaryContainer = argb(0xFFD8F5E5);
        s.onPrimaryContainer = argb(0xFF171717);
        s.secondaryContainer = argb(0xFFBFEED4);
        s.onSecondaryContainer = argb(0xFF171717);
        s.tertiary = argb(0xFF707070);
        s.onTertiary = argb(0xFFFFFFFF);
        s.tertiaryContainer = argb(0xFFE3E3E3);
        s.onTertiaryContainer = argb(0xFF1F1F1F);
        s.errorContainer = argb(0xFFFFEBEE);
        s.onErrorContainer = argb(0xFFB3261E);
        s.surfaceDim = argb(0xFFFAFAFA);
        s.surfaceBright = argb(0xFFFFFFFF);
        s.surfaceContainerLowest = argb(0xFFFFFFFF);
        s.surfaceContainerLow = argb(0xFFFFFFFF);
        s.surfaceContainer = argb(0xFFFAFAFA);
        s.surfaceContainerHigh = argb(0xFFF0F0F0);
        s.surfaceContainerHighest = argb(0xFFEDEDED);
        s.onSurfaceVariant = argb(0xFF707070);
        s.outline = argb(0xFFEDEDED);
        s.outlineVariant = argb(0xFFD4D4D4);
        s.shadow = withOpacity(Qt::black, 12);
        s.scrim = withOpacity(Qt::black, 25);
        s.inverseSurface = argb(0xFF121212);
        s.onInverseSurface = argb(0xFFEDEDED);
        s.inversePrimary = argb(0xFF3ECF8E);
        s.surfaceTint = argb(0x0A3ECF8E);
        return s;
    }

    ColorScheme darkScheme()
    {
        ColorScheme s;
        s.dark = true;
        s.primary = argb(0xFF3ECF8E);
        s.onPrimary = argb(0xFF0A0A0A);
        s.secondary = argb(0xFF4FD89A);
        s.onSecondary = argb(0xFF0A0A0A);
        s.error = argb(0xFFFF453A);
        s.onError = argb(0xFF0A0A0A);
        s.surface = argb(0xFF121212);
        s.onSurface = argb(0xFFEDEDED);
        s.primaryContainer = argb(0x1F3ECF8E);
        s.onPrimaryContainer = argb(0xFFEDEDED);
        s.secondaryContainer = argb(0x2E3ECF8E);
        s.onSecondaryContainer = argb(0xFFEDEDED);
        s.tertiary = argb(0xFFA0A0A0);
        s.onTertiary = argb(0xFF121212);
        s.tertiaryContainer = argb(0xFF3A3A3A);
        s.onTertiaryContainer = argb(0xFFEDEDED);
        s.errorContainer = withOpacity(argb(0xFFFF453A), 20);
        s.onErrorContainer = argb(0xFFFFB4AB);
        s.surfaceDim = argb(0xFF121212);
        s.surfaceBright = argb(0xFF171717);
        s.surfaceContainerLowest = argb(0xFF121212);
        s.surfaceContainerLow = argb(0xFF171717);
        s.surfaceContainer = argb(0xFF1F1F1F);
        s.surfaceContainerHigh = argb(0xFF242424);
        s.surfaceContainerHighest = argb(0xFF3E3E3E);
        s.onSurfaceVariant = argb(0xFFA0A0A0);
        s.outline = argb(0xFF2E2E2E);
        s.outlineVariant = argb(0xFF3E3E3E);
        s.shadow = QColor(Qt::black);
        s.scrim = withOpacity(Qt::black, 60);
        s.inverseSurface = argb(0xFFFFFFFF);
        s.onInverseSurface = argb(0xFF171717);
        s.inversePrimary = argb(0xFF3ECF8E);
        s.surfaceTint = argb(0x0A3ECF8E);
        return s;
    }

    AppTheme buildTheme(
        QColor raised, ColorScheme scheme, QColor overlay, QColor page, QColor shadow, QColor snackBackground)
    {
        AppTheme theme;
        bool const dark = scheme.dark;
        theme.scheme = std::move(scheme);
        theme.raisedSurface = raised;
        theme.overlaySurface = overlay;
        theme.pageBackground = page;
        theme.shadow = shadow;
        theme.snackBackground = snackBackground;
        theme.accentInk = dark ? argb(0xFF3ECF8E) : argb(0xFF0B7A4B);
        theme.hairline = dark ? argb(0xFF2E2E2E) : argb(0xFFEDEDED);
        theme.inputFill = dark ? argb(0xFF171717) : argb(0xFFFFFFFF);
        theme.idleOutline = argb(0xFF767676);
        return theme;
    }

} // namespace

QColor withOpacity(QColor color, double percent)
{
    color.setAlpha(static_cast<int>(std::lround(percent * 255.0 / 100.0)));
    return color;
}

AppTheme const& Themes::lightTheme()
{
    static AppTheme const theme = buildTheme(argb(0xFFFFFFFF), lightScheme(), argb(0xFFFFFFFF), argb(0xFFFFFFFF),
        withOpacity(Qt::black, 8), argb(0xFFFFFFFF));
    return theme;
}

AppTheme const& Themes::darkTheme()
{
    static AppTheme const theme = buildTheme(argb(0xFF171717), darkScheme(), argb(0xFF171717), argb(0xFF121212),
        withOpacity(Qt::black, 54), argb(0xFF171717));
    return theme;
}

} // namespace tessarin::theme
