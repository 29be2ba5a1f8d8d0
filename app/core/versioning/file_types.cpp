#include "app/core/versioning/file_types.h"

#include <QHash>
#include <QSet>

namespace tessarin::versioning {

namespace {

    QHash<QString, QString> const& mimeTable()
    {
        static QHash<QString, QString> const table {
            { QStringLiteral("docx"),
                QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document") },
            { QStringLiteral("xlsx"),
                QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet") },
            { QStringLiteral("pptx"),
                QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation") },
            { QStringLiteral("pdf"), QStringLiteral("application/pdf") },
            { QStringLiteral("csv"), QStringLiteral("text/csv") },
            { QStringLiteral("txt"), QStringLiteral("text/plain") },
            { QStringLiteral("md"), QStringLiteral("text/markdown") },
            { QStringLiteral("markdown"), QStringLiteral("text/markdown") },
            { QStringLiteral("png"), QStringLiteral("image/png") },
            { QStringLiteral("jpg"), QStringLiteral("image/jpeg") },
            { QStringLiteral("jpeg"), QStringLiteral("image/jpeg") },
            { QStringLiteral("gif"), QStringLiteral("image/gif") },
            { QStringLiteral("webp"), QStringLiteral("image/webp") },
            { QStringLiteral("bmp"), QStringLiteral("image/bmp") },
            { QStringLiteral("odt"), QStringLiteral("application/vnd.oasis.opendocument.text") },
            { QStringLiteral("ods"), QStringLiteral("application/vnd.oasis.opendocument.spreadsheet") },
            { QStringLiteral("odp"), QStringLiteral("application/vnd.oasis.opendocument.presentation") },
            { QStringLiteral("rtf"), QStringLiteral("application/rtf") },
        };
        return table;
    }

} // namespace

QString fileNameOf(QString const& path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString extOf(QString const& pathOrName)
{
    QString const name = fileNameOf(pathOrName);
    qsizetype const dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot + 1).toLower();
}

QString mimeOf(QString const& pathOrName)
{
    return mimeTable().value(extOf(pathOrName), QStringLiteral("application/octet-stream"));
}

bool isExcludedFromVersioning(QString const& pathOrName)
{
    static QSet<QString> const videos { QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("avi"),
        QStringLiteral("mkv"), QStringLiteral("webm"), QStringLiteral("m4v"), QStringLiteral("3gp"),
        QStringLiteral("wmv"), QStringLiteral("flv") };
    return videos.contains(extOf(pathOrName));
}

bool isFirstClass(QString const& pathOrName)
{
    return !isExcludedFromVersioning(pathOrName) && mimeTable().contains(extOf(pathOrName));
}

} // namespace tessarin::versioning
