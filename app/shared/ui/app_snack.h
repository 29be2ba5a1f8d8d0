#pragma once

// The only transient message: one at a time at the bottom of the window (a new one replaces
// the shown one at once), 420 wide in windows wider than 600 and spanning the window with
// 16 px margins otherwise. Information and success last 2500 ms and errors 4 s unless the
// caller says otherwise; a message with an action stays until it is acted on or closed.

#include "app/platform/overlay/message_bar.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace tessarin::ui {

enum class AppSnackKind { info, success, error };

struct AppSnackOptions {
    AppSnackKind kind = AppSnackKind::info;
    std::optional<std::chrono::milliseconds> duration = std::nullopt;
    QString actionLabel = {};
    std::function<void()> onAction = {};
};

class AppSnack {
public:
    // Shows the message in the window of `context`; returns the bar (null without a window).
    static overlay::MessageBar* show(QWidget* context, QString const& message, AppSnackOptions options = {});
    static overlay::MessageBar* success(QWidget* context, QString const& message);
    static overlay::MessageBar* error(QWidget* context, QString const& message);

    static std::chrono::milliseconds defaultDuration(AppSnackKind kind);
};

} // namespace tessarin::ui
