#include "app/core/versioning/tool_wrapper.h"

#include <QRegularExpression>

namespace tessarin::versioning {

namespace {

    // Segments without empty ones and ".", ".." dropping the last kept one; no leading "/".
    // Both sides of every comparison go through it, so "/w" and "w" compare alike.
    QString normaliseSegments(QString const& path)
    {
        QStringList kept;
        for (QString const& segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (segment == QLatin1String("."))
                continue;
            if (segment == QLatin1String("..")) {
                if (!kept.isEmpty())
                    kept.removeLast();
                continue;
            }
            kept << segment;
        }
        return kept.join(QLatin1Char('/'));
    }

    bool isAbsolute(QString const& path)
    {
        static QRegularExpression const drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
        return path.startsWith(QLatin1Char('/')) || drive.match(path).hasMatch();
    }

    bool isSameOrInside(QString const& normalised, QString const& root)
    {
        return normalised == root || normalised.startsWith(root + QLatin1Char('/'));
    }

} // namespace

std::optional<QString> resolveInWorkspace(QString const& root, QString const& path)
{
    QString const r = QString(root).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString const v = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).trimmed();
    if (v.isEmpty())
        return std::nullopt;
    QString joined = v;
    if (!isAbsolute(v))
        joined = r.endsWith(QLatin1Char('/')) ? r + v : r + QLatin1Char('/') + v;
    if (isSameOrInside(normaliseSegments(joined), normaliseSegments(r)))
        return joined;
    return std::nullopt;
}

std::optional<QString> resolveVersionedPath(
    QString const& root, QString const& value, QStringList const& attachmentPaths)
{
    if (auto inside = resolveInWorkspace(root, value))
        return inside;
    QString const v = QString(value).replace(QLatin1Char('\\'), QLatin1Char('/')).trimmed();
    if (v.isEmpty() || !isAbsolute(v))
        return std::nullopt;
    QString const normalised = normaliseSegments(v);
    for (auto const& attachment : attachmentPaths) {
        QString const a = normaliseSegments(QString(attachment).replace(QLatin1Char('\\'), QLatin1Char('/')).trimmed());
        if (a.isEmpty())
            continue;
        if (isSameOrInside(normalised, a))
            return value.trimmed();
    }
    return std::nullopt;
}

} // namespace tessarin::versioning
