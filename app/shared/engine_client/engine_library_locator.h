#pragma once
// Where the application looks for the engine library. Only fixed, trusted places count:
// the file named by VELLOMAR_LIB, the folder of the running executable and ../lib beside
// it. The working folder and its parents are never searched, so a library planted in a
// downloaded folder cannot be loaded by starting the application from there.

#include <QString>
#include <QStringList>
#include <optional>

namespace tessarin::engine_client {

// The engine library's file name.
inline constexpr char const kLibFileName[] = "libvellomar.so";

// What the search depends on, read from the process by fromProcess() and given by tests.
struct EngineLibraryPlaces {
    QString environmentValue; // VELLOMAR_LIB, empty when unset
    QString executableFolder; // the resolved folder of the running executable

    static EngineLibraryPlaces fromProcess();
};

// The places beside the executable, in order: its own folder, then ../lib.
QStringList bundledLibraryPaths(EngineLibraryPlaces const& places);

// The first existing file among VELLOMAR_LIB (when set and not empty) and the bundled
// places, as an absolute path; nothing when none exists. A failure to test a place other
// than its absence throws std::filesystem::filesystem_error.
std::optional<QString> probeLib(EngineLibraryPlaces const& places);

// True when a regular file (or a link to one) exists at the path; throws as probeLib does.
bool libraryFileExists(QString const& path);

}
