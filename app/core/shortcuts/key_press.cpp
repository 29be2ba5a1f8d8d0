#include "app/core/shortcuts/key_press.h"

namespace tessarin::shortcuts {

KeyPress KeyPress::from(QKeyEvent const& event)
{
    Qt::KeyboardModifiers const mods = event.modifiers() & ~Qt::KeypadModifier;
    KeyPress press;
    press.key = static_cast<Qt::Key>(event.key());
    press.ctrl = mods.testFlag(Qt::ControlModifier);
    press.shift = mods.testFlag(Qt::ShiftModifier);
    press.opt = mods.testFlag(Qt::AltModifier);
    press.cmd = mods.testFlag(Qt::MetaModifier);
    // Qt reports Shift+Tab as Backtab; the shortcut tables speak of Tab with Shift.
    if (press.key == Qt::Key_Backtab) {
        press.key = Qt::Key_Tab;
        press.shift = true;
    }
    if (event.type() == QEvent::KeyRelease)
        press.phase = Phase::Up;
    else
        press.phase = event.isAutoRepeat() ? Phase::Repeat : Phase::Down;
    press.text = event.text();
    press.scanCode = event.nativeScanCode();
    return press;
}

Qt::KeyboardModifiers KeyPress::modifiers() const
{
    Qt::KeyboardModifiers held;
    held.setFlag(Qt::ControlModifier, ctrl);
    held.setFlag(Qt::ShiftModifier, shift);
    held.setFlag(Qt::AltModifier, opt);
    held.setFlag(Qt::MetaModifier, cmd);
    return held;
}

}
