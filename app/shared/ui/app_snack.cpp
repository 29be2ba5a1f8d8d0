#include "app/shared/ui/app_snack.h"

#include "app/platform/overlay/overlay_host.h"
#include "app/shared/theme/glyphs.h"
#include "app/shared/theme/text_styles.h"
#include "app/shared/theme/theme_controller.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QToolButton>

namespace tessarin::ui {

namespace {

    QString rgba(QColor const& colour)
    {
        return QStringLiteral("rgba(%1,%2,%3,%4)")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue())
            .arg(colour.alpha());
    }

    struct Look {
        QColor fill, text, border, closeIcon, action;
        std::optional<theme::Glyph> icon;
        QColor iconColor;
    };

    Look lookFor(AppSnackKind kind)
    {
        auto const& theme = theme::currentTheme();
        auto const& s = theme.scheme;
        if (kind == AppSnackKind::error) {
            QColor const text = s.onErrorContainer;
            return Look { s.errorContainer, text, theme::withOpacity(s.error, 35), theme::withOpacity(text, 80), text,
                theme::Glyph::errorOutline, s.error };
        }
        Look look { theme.snackBackground, s.onSurface, s.outlineVariant, theme.mutedText(), theme.accentInk,
            std::nullopt, s.primary };
        if (kind == AppSnackKind::success)
            look.icon = theme::Glyph::checkCircle;
        return look;
    }

    // Gives the bar the kind's look from the current theme's tokens.
    void dress(overlay::MessageBar* bar, AppSnackKind kind)
    {
        Look const look = lookFor(kind);
        bar->setStyleSheet(
            QStringLiteral("QFrame#overlayMessage { background: %1; border: 1px solid %2; border-radius: "
                           "10px; padding: 8px 12px; }"
                           "QFrame#overlayMessage QLabel { background: transparent; border: none; color: "
                           "%3; padding: 0; }"
                           "QFrame#overlayMessage QPushButton { background: transparent; border: none; "
                           "color: %4; font-weight: 600; padding: 2px 6px; }"
                           "QFrame#overlayMessage QToolButton { background: transparent; border: none; "
                           "padding: 0; }")
                .arg(rgba(look.fill), rgba(look.border), rgba(look.text), rgba(look.action)));
        bar->textLabel()->setFont(theme::fontFor(theme::bodyMediumTextStyle().with(13, std::nullopt, 1.35)));
        if (bar->closeButton()) {
            bar->closeButton()->setIcon(theme::glyphIcon(theme::Glyph::close, look.closeIcon));
            bar->closeButton()->setIconSize(QSize(16, 16));
        }
        bar->setProperty("snackKind", static_cast<int>(kind));
    }

    // The host placed the bar before it was dressed; the padding and font change its height,
    // so it is measured again, keeping its width and its distance from the bottom edge.
    void refit(overlay::MessageBar* bar)
    {
        QWidget const* window = bar->parentWidget();
        if (!window)
            return;
        bar->ensurePolished();
        if (bar->layout())
            bar->layout()->activate();
        QRect const at = bar->geometry();
        int const bottomGap = window->height() - at.bottom() - 1;
        int const height = bar->hasHeightForWidth() ? bar->heightForWidth(at.width()) : bar->sizeHint().height();
        if (height > 0 && height != at.height())
            bar->setGeometry(at.x(), window->height() - bottomGap - height, at.width(), height);
    }

} // namespace

std::chrono::milliseconds AppSnack::defaultDuration(AppSnackKind kind)
{
    return kind == AppSnackKind::error ? std::chrono::milliseconds(4000) : std::chrono::milliseconds(2500);
}

overlay::MessageBar* AppSnack::show(QWidget* context, QString const& message, AppSnackOptions options)
{
    if (!context || !context->window())
        return nullptr;
    auto* host = overlay::OverlayHost::of(context);
    if (!host)
        host = overlay::OverlayHost::install(context->window());
    Look const look = lookFor(options.kind);
    overlay::MessageOptions bar;
    bar.text = message;
    bar.kind = options.kind == AppSnackKind::error ? QStringLiteral("error")
        : options.kind == AppSnackKind::success    ? QStringLiteral("success")
                                                   : QStringLiteral("info");
    if (look.icon)
        bar.icon = theme::glyphIcon(*look.icon, look.iconColor);
    bool const hasAction = !options.actionLabel.isEmpty();
    // A message with an action waits for the user.
    if (!hasAction)
        bar.duration = options.duration.value_or(defaultDuration(options.kind));
    if (hasAction) {
        bar.actionLabel = options.actionLabel;
        bar.onAction = options.onAction;
    }
    auto* shown = host->showMessage(std::move(bar));
    dress(shown, options.kind);
    refit(shown);
    return shown;
}

overlay::MessageBar* AppSnack::success(QWidget* context, QString const& message)
{
    return show(context, message, AppSnackOptions { .kind = AppSnackKind::success });
}

overlay::MessageBar* AppSnack::error(QWidget* context, QString const& message)
{
    return show(context, message, AppSnackOptions { .kind = AppSnackKind::error });
}

} // namespace tessarin::ui
