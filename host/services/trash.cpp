#include "host/services/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace tessarin::host {

namespace {

    TrashOutcome badArgs() { return { QStringLiteral("bad_args"), QStringLiteral("A file path is required") }; }

    TrashOutcome failed(QString message) { return { QStringLiteral("trash_failed"), std::move(message) }; }

}

TrashOutcome trashItem(QVariant const& arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap)
        return badArgs();
    QVariant const value = arguments.toMap().value(QStringLiteral("path"));
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return badArgs();

    QString const path = QDir::current().absoluteFilePath(value.toString());
    struct stat st { };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    // Qt moves the entry itself by renaming it, so a link goes to the trash as a link. A
    // dangling link is refused by Qt's existence check; it is reported like any refusal.
    QFile file(path);
    if (!file.moveToTrash())
        return failed(file.errorString().isEmpty() ? QStringLiteral("The item could not be moved to the Trash.")
                                                   : file.errorString());
    return {};
}

}
