#include "app/shared/engine_client/engine_library_locator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace tessarin::engine_client {

EngineLibraryPlaces EngineLibraryPlaces::fromProcess()
{
    EngineLibraryPlaces places;
    places.environmentValue = qEnvironmentVariable("VELLOMAR_LIB");
    // applicationDirPath resolves /proc/self/exe, so a symbolic link to the executable
    // still finds the library of the real installation.
    places.executableFolder = QCoreApplication::applicationDirPath();
    return places;
}

QStringList bundledLibraryPaths(EngineLibraryPlaces const& places)
{
    if (places.executableFolder.isEmpty())
        return {};
    QDir const folder(places.executableFolder);
    return {
        QDir::cleanPath(folder.absoluteFilePath(QString::fromLatin1(kLibFileName))),
        QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("../lib/") + QString::fromLatin1(kLibFileName))),
    };
}

bool libraryFileExists(QString const& path)
{
    if (path.isEmpty())
        return false;
    std::error_code error;
    bool const regular = std::filesystem::is_regular_file(std::filesystem::path(path.toStdString()), error);
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        throw std::filesystem::filesystem_error("cannot test the engine library", path.toStdString(), error);
    return regular;
}

std::optional<QString> probeLib(EngineLibraryPlaces const& places)
{
    QStringList candidates;
    if (!places.environmentValue.isEmpty())
        candidates << places.environmentValue;
    candidates << bundledLibraryPaths(places);
    for (auto const& candidate : candidates) {
        if (libraryFileExists(candidate))
            // An absolute path keeps the system loader from searching its own folders
            // for a bare file name.
            return QFileInfo(candidate).absoluteFilePath();
    }
    return std::nullopt;
}

}
