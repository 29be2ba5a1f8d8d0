#include "app/core/shortcuts/activator.h"

#include <QKeySequence>

namespace tessarin::shortcuts {

bool Activator::matches(KeyPress const& press) const
{
    if (press.phase == KeyPress::Phase::Up || (press.isRepeat() && !includeRepeats))
        return false;
    return press.key == trigger && press.modifiers() == modifiers;
}

std::vector<Activator> commandChords(Qt::Key key, Qt::KeyboardModifiers others, Repeats repeats)
{
    others &= ~(Qt::KeyboardModifiers(kCtrl) | kCmd);
    return { chord(key, others | kCtrl, repeats), chord(key, others | kCmd, repeats) };
}

QString chordText(Activator const& activator)
{
    Qt::KeyboardModifiers modifiers = activator.modifiers;
    if (modifiers.testFlag(kCmd))
        modifiers = (modifiers & ~Qt::KeyboardModifiers(kCmd)) | kCtrl;
    return QKeySequence(QKeyCombination(modifiers, activator.trigger)).toString(QKeySequence::PortableText);
}

bool dispatch(ActivatorMap const& map, KeyPress const& press)
{
    for (auto const& [activator, callback] : map) {
        if (activator.matches(press)) {
            if (callback)
                callback();
            return true;
        }
    }
    return false;
}

}
