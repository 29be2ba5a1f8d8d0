#include "app/shared/detail/file_entry.h"

namespace tessarin::detail {

QString FileEntry::displayName() const
{
    QString const trimmed = name.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    QString tail = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    qsizetype const query = tail.indexOf(QLatin1Char('?'));
    return query < 0 ? tail : tail.left(query);
}

FileEntry fileEntryForPath(QString const& path, QString const& title)
{
    QString const trimmed = title.trimmed();
    return FileEntry { path, path, trimmed.isEmpty() ? path.mid(path.lastIndexOf(QLatin1Char('/')) + 1) : trimmed };
}

} // namespace tessarin::detail
