#pragma once
// Key chords: a trigger key with the exact modifiers that must be held, the one helper that
// writes them, and ordered maps from chord to action.

#include "app/core/shortcuts/key_press.h"

#include <QString>

#include <functional>
#include <vector>

namespace tessarin::shortcuts {

// The modifiers by their names on the keyboards the shortcuts were designed for: Cmd is the
// Meta modifier (the Super key on Linux), Opt is Alt.
inline constexpr Qt::KeyboardModifier kCtrl = Qt::ControlModifier;
inline constexpr Qt::KeyboardModifier kShift = Qt::ShiftModifier;
inline constexpr Qt::KeyboardModifier kOpt = Qt::AltModifier;
inline constexpr Qt::KeyboardModifier kCmd = Qt::MetaModifier;

enum class Repeats { no, yes };

// A trigger key with the exact set of modifiers that must be held, and whether held-down
// repeats trigger too.
struct Activator {
    Qt::Key trigger = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    bool includeRepeats = false;

    bool matches(KeyPress const& press) const;
    friend bool operator==(Activator const&, Activator const&) = default;
};

// The one way to write a chord.
constexpr Activator chord(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, Repeats repeats = Repeats::no)
{
    return { key, modifiers, repeats == Repeats::yes };
}

// A chord written with Cmd, as it is bound on Linux: with Ctrl in its place, and with the
// Super key as well for desktops that leave that key to applications. Ctrl comes first.
std::vector<Activator> commandChords(Qt::Key key, Qt::KeyboardModifiers others = {}, Repeats repeats = Repeats::no);

// How a chord is shown to the user: Cmd is shown as Ctrl on Linux ("Ctrl+Shift+T").
QString chordText(Activator const& activator);

// An ordered map from activator to callback, as a view subtree binds it.
using ActivatorMap = std::vector<std::pair<Activator, std::function<void()>>>;

// Runs the callback of the first activator that matches; false when none does.
bool dispatch(ActivatorMap const& map, KeyPress const& press);

}
