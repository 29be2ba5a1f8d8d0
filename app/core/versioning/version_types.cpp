#include "app/core/versioning/version_types.h"

namespace tessarin::versioning {

QString nameOf(VersionAuthor author)
{
    switch (author) {
    case VersionAuthor::agent:
        return QStringLiteral("agent");
    case VersionAuthor::user:
        return QStringLiteral("user");
    case VersionAuthor::system:
        return QStringLiteral("system");
    }
    return QStringLiteral("agent");
}

QString nameOf(VersionChangeKind kind)
{
    switch (kind) {
    case VersionChangeKind::created:
        return QStringLiteral("created");
    case VersionChangeKind::modified:
        return QStringLiteral("modified");
    case VersionChangeKind::deleted:
        return QStringLiteral("deleted");
    case VersionChangeKind::restored:
        return QStringLiteral("restored");
    }
    return QStringLiteral("modified");
}

QString nameOf(PreviewKind kind)
{
    switch (kind) {
    case PreviewKind::none:
        return QStringLiteral("none");
    case PreviewKind::text:
        return QStringLiteral("text");
    case PreviewKind::image:
        return QStringLiteral("image");
    }
    return QStringLiteral("none");
}

PreviewKind parsePreviewKind(QString const& stored)
{
    QString const t = stored.trimmed();
    if (t == QLatin1String("text"))
        return PreviewKind::text;
    if (t == QLatin1String("image"))
        return PreviewKind::image;
    return PreviewKind::none;
}

} // namespace tessarin::versioning
