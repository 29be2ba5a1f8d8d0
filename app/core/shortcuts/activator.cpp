#include "app/core/shortcuts/activator.h"

namespace tessarin::shortcuts {

bool Activator::matches(KeyPress const& press) const
{
    if (press.phase == KeyPress::Phase::Up || (press.isRepeat() && !includeRepeats))
        return false;
    return press.key == trigger && press.ctrl == ctrl && press.shift == shift && press.opt == opt && press.cmd == cmd;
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
