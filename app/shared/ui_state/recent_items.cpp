#include "app/shared/ui_state/recent_items.h"

#include "app/platform/errors/try.h"

#include <QDir>
#include <QUrl>

namespace tessarin::ui_state {

namespace {

    QString const kFileScheme = QStringLiteral("file://");

    QString historyTypeName(HistoryType type)
    {
        return type == HistoryType::regulation ? QStringLiteral("regulation") : QStringLiteral("file");
    }

    std::expected<QString, QString> textAt(values::Json const& object, char const* key)
    {
        auto const it = object.find(key);
        if (it == object.end() || !it->is_string())
            return std::unexpected(QStringLiteral("\"%1\" is not text").arg(QLatin1String(key)));
        return values::stringOf(*it);
    }

    QString lastSegment(QString const& path)
    {
        QString const clean = QDir::cleanPath(path);
        qsizetype const slash = clean.lastIndexOf(QLatin1Char('/'));
        return slash < 0 || clean.size() == 1 ? clean : clean.mid(slash + 1);
    }

    // The part of `path` below `folder`, for a path that lies inside it.
    QString relativeInside(QString const& folder, QString const& path)
    {
        if (folder == QStringLiteral("."))
            return path;
        return path.mid(folder == QStringLiteral("/") ? 1 : folder.size() + 1);
    }

    // The entry's own path, or empty when its "uri" is blank or names no path.
    QString entryPath(RecentEntry const& entry)
    {
        return entry.uri.trimmed().isEmpty() ? QString() : recentPath(entry.uri);
    }

} // namespace

values::Json RecentEntry::toJson() const
{
    values::Json object = values::Json::object();
    object["id"] = values::jsonString(id);
    object["uri"] = values::jsonString(uri);
    object["title"] = values::jsonString(title);
    object["description"] = values::jsonString(description);
    object["historyType"] = values::jsonString(historyTypeName(historyType));
    object["clickDate"] = values::jsonString(clickDate.toIso8601String());
    return object;
}

std::expected<RecentEntry, QString> RecentEntry::fromJson(values::Json const& value)
{
    if (!value.is_object())
        return std::unexpected(QStringLiteral("a recent entry is not a map"));
    RecentEntry entry;
    entry.id = TRY(textAt(value, "id"));
    entry.uri = TRY(textAt(value, "uri"));
    entry.title = TRY(textAt(value, "title"));
    entry.description = TRY(textAt(value, "description"));
    QString const type = TRY(textAt(value, "historyType"));
    if (type == QStringLiteral("regulation"))
        entry.historyType = HistoryType::regulation;
    else if (type == QStringLiteral("file"))
        entry.historyType = HistoryType::file;
    else
        return std::unexpected(QStringLiteral("unknown historyType \"%1\"").arg(type));
    QString const date = TRY(textAt(value, "clickDate"));
    auto const parsed = values::DateTime::tryParse(date);
    if (!parsed)
        return std::unexpected(QStringLiteral("invalid clickDate \"%1\"").arg(date));
    entry.clickDate = *parsed;
    return entry;
}

QString recentPath(QString const& value)
{
    QString const trimmed = value.trimmed();
    if (trimmed.startsWith(kFileScheme)) {
        QUrl const url(trimmed, QUrl::StrictMode);
        if (url.isValid() && url.scheme() == QStringLiteral("file")) {
            QString const local = url.toLocalFile();
            return local.isEmpty() ? QString() : QDir::cleanPath(local);
        }
    }
    return QDir::cleanPath(trimmed);
}

bool isWithinPath(QString const& folder, QString const& path)
{
    if (folder.isEmpty() || path.isEmpty() || folder == path)
        return false;
    if (folder == QStringLiteral("/"))
        return path.startsWith(QLatin1Char('/'));
    if (folder == QStringLiteral("."))
        return !QDir::isAbsolutePath(path) && path != QStringLiteral("..") && !path.startsWith(QStringLiteral("../"));
    return path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/');
}

std::optional<QString> remapRecentPath(QString const& value, QString const& oldPath, QString const& newPath)
{
    if (value.trimmed().isEmpty())
        return std::nullopt;
    bool const wasUri = value.startsWith(kFileScheme);
    QString const path = recentPath(value);
    if (path.isEmpty())
        return std::nullopt;
    QString remapped;
    if (path == oldPath)
        remapped = newPath;
    else if (isWithinPath(oldPath, path))
        remapped = QDir::cleanPath(newPath + QLatin1Char('/') + relativeInside(oldPath, path));
    else
        return std::nullopt;
    return wasUri ? QUrl::fromLocalFile(remapped).toString(QUrl::FullyEncoded) : remapped;
}

std::optional<RecentEntries> renamedEntries(
    RecentEntries const& entries, QString const& oldPath, QString const& newPath)
{
    QString const from = QDir::cleanPath(oldPath.trimmed());
    QString const to = QDir::cleanPath(newPath.trimmed());
    if (from == to || from.isEmpty() || to.isEmpty())
        return std::nullopt;
    RecentEntries next;
    next.reserve(entries.size());
    bool changed = false;
    for (RecentEntry const& entry : entries) {
        auto const uri = remapRecentPath(entry.uri, from, to);
        if (!uri) {
            next.push_back(entry);
            continue;
        }
        RecentEntry copy = entry;
        copy.uri = *uri;
        if (auto const id = remapRecentPath(entry.id, from, to))
            copy.id = *id;
        if (recentPath(entry.uri) == from)
            copy.title = lastSegment(to);
        changed = true;
        next.push_back(std::move(copy));
    }
    if (!changed)
        return std::nullopt;
    return next;
}

std::optional<RecentEntries> entriesWithoutPath(RecentEntries const& entries, QString const& path)
{
    if (path.trimmed().isEmpty())
        return std::nullopt;
    QString const target = QDir::cleanPath(path.trimmed());
    RecentEntries kept;
    kept.reserve(entries.size());
    for (RecentEntry const& entry : entries) {
        QString const own = entryPath(entry);
        bool const drop = !own.isEmpty() && (own == target || isWithinPath(target, own));
        if (!drop)
            kept.push_back(entry);
    }
    if (kept.size() == entries.size())
        return std::nullopt;
    return kept;
}

void RecentOpenBuffer::add(QString id, QString uri, QString title, QString description, HistoryType historyType)
{
    RecentEntries next;
    next.reserve(state().size() + 1);
    next.push_back(RecentEntry {
        id, std::move(uri), std::move(title), std::move(description), historyType, values::DateTime::now() });
    for (RecentEntry const& entry : state())
        if (entry.id != id)
            next.push_back(entry);
    setState(std::move(next));
}

void RecentOpenBuffer::renamePath(QString const& oldPath, QString const& newPath)
{
    if (auto next = renamedEntries(state(), oldPath, newPath))
        setState(std::move(*next));
}

void RecentOpenBuffer::forgetPath(QString const& path)
{
    if (auto next = entriesWithoutPath(state(), path))
        setState(std::move(*next));
}

const state::NotifierProvider<RecentOpenBuffer> recentOpenBufferProvider(
    QStringLiteral("recentOpenBufferProvider"), state::Lifetime::KeepAlive);

void LocalPathEvents::renamed(QString const& oldPath, QString const& newPath)
{
    QString const from = oldPath.trimmed();
    QString const to = newPath.trimmed();
    if (from.isEmpty() || to.isEmpty() || from == to)
        return;
    setState(LocalPathEvent { from, to, ++m_serial });
}

const state::NotifierProvider<LocalPathEvents> localPathEventsProvider(
    QStringLiteral("localPathEventsProvider"), state::Lifetime::KeepAlive);

} // namespace tessarin::ui_state
