// Entry point of the App's test programs: a QApplication on the offscreen platform, with
// HOME and the XDG folders pointing into a fresh temporary folder so no test reads or
// writes the developer's own settings, database or secrets.
#include "tests/support/test_paths.h"
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    tessarin::test_support::exportTestPaths();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    QDir root(home.path());
    for (char const* sub : { "config", "data", "cache", "state", "runtime", "Documents" })
        root.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(
        root.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", root.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", root.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", root.filePath("cache").toUtf8());
    qputenv("XDG_STATE_HOME", root.filePath("state").toUtf8());
    qputenv("XDG_RUNTIME_DIR", root.filePath("runtime").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", root.filePath("Documents").toUtf8());

    ::testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessarin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessarin"));
    return RUN_ALL_TESTS();
}
