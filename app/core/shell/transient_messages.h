#pragma once
#include "app/core/shell/shell_environment.h"

#include <QPointer>
#include <QTimer>

class QLabel;

namespace tessarin::shell {

// Shows one message at a time in a bar at the bottom of the window for a few seconds;
// a new message replaces the one shown. Every message is also logged.
class WindowMessageBar : public TransientMessages {
public:
    static constexpr int kShowMs = 4000;
    void show(QWidget* context, MessageKind kind, QString const& text) override;
    // The message shown now in the context's window, or the empty text.
    static QString shownText(QWidget const* context);
};

}
