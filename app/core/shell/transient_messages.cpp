#include "app/core/shell/transient_messages.h"

#include "app/platform/overlay/overlay_host.h"

#include <QLoggingCategory>

namespace tessarin::shell {

namespace {
    Q_LOGGING_CATEGORY(lcMessages, "tessarin.messages")
}

void WindowMessageBar::show(QWidget* context, MessageKind kind, QString const& text)
{
    if (kind == MessageKind::error)
        qCWarning(lcMessages).noquote() << text;
    else
        qCInfo(lcMessages).noquote() << text;
    if (!context)
        return;
    // The window's overlay layer shows one message at a time; a new one replaces it.
    overlay::OverlayHost* host = overlay::OverlayHost::install(context->window());
    overlay::MessageOptions options;
    options.text = text;
    options.kind = kind == MessageKind::error ? QStringLiteral("error") : QStringLiteral("info");
    options.duration = std::chrono::milliseconds(kShowMs);
    host->showMessage(std::move(options));
}

QString WindowMessageBar::shownText(QWidget const* context)
{
    overlay::OverlayHost* host = context ? overlay::OverlayHost::of(context) : nullptr;
    overlay::MessageBar* bar = host ? host->currentMessage() : nullptr;
    return bar && bar->isVisible() ? bar->options().text : QString();
}

}
