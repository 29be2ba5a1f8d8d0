#pragma once
#include "app/core/shortcuts/key_press.h"

#include <functional>
#include <vector>

namespace tessarin::shortcuts {

// A trigger key with the exact set of modifiers that must be held, and whether held-down
// repeats trigger too.
struct Activator {
    Qt::Key trigger = Qt::Key_unknown;
    bool ctrl = false;
    bool shift = false;
    bool opt = false;
    bool cmd = false;
    bool includeRepeats = false;

    bool matches(KeyPress const& press) const;
    friend bool operator==(Activator const&, Activator const&) = default;
};

inline Activator ctrlKey(Qt::Key key, bool repeats = false) { return { key, true, false, false, false, repeats }; }
inline Activator cmdKey(Qt::Key key, bool repeats = false) { return { key, false, false, false, true, repeats }; }

// An ordered map from activator to callback, as a view subtree binds it.
using ActivatorMap = std::vector<std::pair<Activator, std::function<void()>>>;

// Runs the callback of the first activator that matches; false when none does.
bool dispatch(ActivatorMap const& map, KeyPress const& press);

}
