#pragma once
// The shell's branches as the navigation shows them: keys, labels, icons and locations.

#include <QString>

#include <array>

namespace tessarin::shell {

// One shell branch as the bottom navigation and the left sidebar show it. Icons are names
// of the Material icon font.
struct AppDestination {
    QString key;
    QString labelId;
    QString labelEn;
    QString icon;
    QString selectedIcon;
    QString location;
    int branchIndex;
    QString descriptionId;
    QString descriptionEn;
};

std::array<AppDestination, 5> const& appDestinations();

// The position in appDestinations of the branch, or 0 when no destination has it.
int destinationPositionForBranch(int branchIndex);

}
