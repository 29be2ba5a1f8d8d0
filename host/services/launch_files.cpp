#include "host/services/launch_files.h"

#include <QDir>
#include <QUrl>

namespace tessarin::host {

QStringList commandLineFiles(QStringList const& arguments, QString const& workingFolder)
{
    QStringList files;
    bool optionsEnded = false;
    QDir const base(workingFolder);
    for (QString const& argument : arguments) {
        if (argument.isEmpty())
            continue;
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')))
            continue;
        QString path = argument;
        if (argument.contains(QLatin1String("://"))) {
            QUrl const url(argument);
            if (!url.isLocalFile())
                continue;
            path = url.toLocalFile();
        }
        if (path.isEmpty())
            continue;
        files.append(QDir::cleanPath(base.absoluteFilePath(path)));
    }
    return files;
}

QByteArray launchActivationToken()
{
    QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty())
        token = qgetenv("DESKTOP_STARTUP_ID");
    return token;
}

}
