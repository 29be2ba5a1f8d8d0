#pragma once
// One key event as the shortcut handlers see it.

#include <QKeyEvent>
#include <QString>

namespace tessarin::shortcuts {

// What a key handler needs to know of one key event, independent of QKeyEvent so that
// tables of cases can be written plainly. Modifiers are the four the shortcuts look at:
// Ctrl (Control), Shift, Opt (Alt) and Cmd (Meta, the Super key on Linux). Num Lock is
// never part of it: keypad keys carry Qt's KeypadModifier, which is masked out.
struct KeyPress {
    enum class Phase { Down, Repeat, Up };

    Qt::Key key = Qt::Key_unknown;
    bool ctrl = false;
    bool shift = false;
    bool opt = false;
    bool cmd = false;
    Phase phase = Phase::Down;
    QString text;
    quint32 scanCode = 0;

    static KeyPress from(QKeyEvent const& event);

    // The held modifiers as Qt writes them: Ctrl, Shift, Alt (Opt) and Meta (Cmd).
    Qt::KeyboardModifiers modifiers() const;

    bool isDown() const { return phase == Phase::Down; }
    bool isRepeat() const { return phase == Phase::Repeat; }
    bool noModifiers() const { return !ctrl && !shift && !opt && !cmd; }
};

// Native scan codes of the B and N keys (evdev code + 8, as X11 and Wayland report them),
// so Cmd+B and Cmd+N work on layouts where those keys type another letter.
inline constexpr quint32 kScanCodeB = 56;
inline constexpr quint32 kScanCodeN = 57;

}
