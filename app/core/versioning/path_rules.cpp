#include "app/core/versioning/path_rules.h"

#include <QStringList>

namespace tessarin::versioning {

QString normalizePath(QString const& path)
{
    if (path.isEmpty())
        return QStringLiteral(".");
    bool const absolute = path.startsWith(QLatin1Char('/'));
    QStringList kept;
    for (QString const& segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            if (!kept.isEmpty() && kept.last() != QLatin1String(".."))
                kept.removeLast();
            else if (!absolute)
                kept << segment;
            continue;
        }
        kept << segment;
    }
    QString joined = kept.join(QLatin1Char('/'));
    if (absolute)
        return QLatin1Char('/') + joined;
    return joined.isEmpty() ? QStringLiteral(".") : joined;
}

bool isStrictlyWithin(QString const& parent, QString const& child)
{
    if (parent == child)
        return false;
    if (parent == QLatin1String("/"))
        return child.startsWith(QLatin1Char('/'));
    if (parent == QLatin1String("."))
        return !child.startsWith(QLatin1Char('/')) && !child.startsWith(QLatin1String(".."));
    return child.startsWith(parent + QLatin1Char('/'));
}

QString rebasePath(QString const& child, QString const& parent, QString const& newParent)
{
    QString relative;
    if (parent == QLatin1String("/"))
        relative = child.mid(1);
    else if (parent == QLatin1String("."))
        relative = child;
    else
        relative = child.mid(parent.size() + 1);
    if (newParent.endsWith(QLatin1Char('/')))
        return newParent + relative;
    return newParent + QLatin1Char('/') + relative;
}

QString lastSegmentOr(QString const& path)
{
    QString const segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return segment.isEmpty() ? path : segment;
}

} // namespace tessarin::versioning
