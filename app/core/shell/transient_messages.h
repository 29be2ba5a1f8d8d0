#pragma once
// The window's message bar: the shell's transient messages, shown and logged.

#include "app/core/shell/shell_environment.h"

namespace tessarin::shell {

// Shows one message at a time at the bottom of the window (through the window's overlay
// layer) for a few seconds; a new message replaces the one shown. Every message is also
// logged.
class WindowMessageBar : public TransientMessages {
public:
    static constexpr int kShowMs = 4000;
    void show(QWidget* context, MessageKind kind, QString const& text) override;
    // The message shown now in the context's window, or the empty text.
    static QString shownText(QWidget const* context);
};

}
