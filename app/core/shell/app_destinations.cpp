#include "app/core/shell/app_destinations.h"

namespace tessarin::shell {

std::array<AppDestination, 5> const& appDestinations()
{
    static std::array<AppDestination, 5> const destinations { {
        { QStringLiteral("home"), QStringLiteral("Beranda"), QStringLiteral("Home"), QStringLiteral("grid_view"),
            QStringLiteral("grid_view"), QStringLiteral("/"), 0, QStringLiteral("Beranda, jelajahi peraturan"),
            QStringLiteral("Home, browse regulations") },
        { QStringLiteral("documents"), QStringLiteral("Dokumen"), QStringLiteral("Docs"), QStringLiteral("description"),
            QStringLiteral("description"), QStringLiteral("/docs"), 1, QStringLiteral("Dokumen, file dan tab terbuka"),
            QStringLiteral("Docs, open files and tabs") },
        { QStringLiteral("agent"), QStringLiteral("Agent"), QStringLiteral("Agent"), QStringLiteral("hub"),
            QStringLiteral("hub"), QStringLiteral("/agent"), 2, QStringLiteral("agent"), QStringLiteral("agent") },
        { QStringLiteral("workspaces"), QStringLiteral("Ruang Kerja"), QStringLiteral("Workspace"),
            QStringLiteral("workspaces"), QStringLiteral("workspaces"), QStringLiteral("/workspaces"), 3,
            QStringLiteral("Ruang kerja, folder dan sesi"), QStringLiteral("Workspace, folders and sessions") },
        // The Indonesian label of this entry is lower case, unlike the others.
        { QStringLiteral("settings"), QStringLiteral("pengaturan"), QStringLiteral("Settings"),
            QStringLiteral("settings"), QStringLiteral("settings"), QStringLiteral("/settings"), 4,
            QStringLiteral("Akun dan pengaturan"), QStringLiteral("Account and settings") },
    } };
    return destinations;
}

int destinationPositionForBranch(int branchIndex)
{
    auto const& destinations = appDestinations();
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        if (destinations[i].branchIndex == branchIndex)
            return static_cast<int>(i);
    }
    return 0;
}

}
