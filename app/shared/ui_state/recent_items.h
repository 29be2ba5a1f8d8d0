#pragma once

// What the user opened during this run (regulations and files, newest first), and the
// latest rename of a local file or folder. Neither is stored: both start empty each run.
//
// The file explorer rewrites the recent entries when a file or folder is renamed and drops
// them when one is moved to the trash; paths inside a renamed folder follow it, while a
// sibling whose name merely starts with the folder's name is left alone.

#include "app/platform/state/state.h"
#include "app/platform/values/date_time.h"
#include "app/platform/values/json.h"

#include <QList>
#include <QString>

#include <expected>
#include <optional>

namespace tessarin::ui_state {

enum class HistoryType { regulation, file };

// One recent entry. Its JSON form is a map with exactly the keys "id", "uri", "title",
// "description", "historyType" and "clickDate" (camelCase, unlike the models' keys).
struct RecentEntry {
    QString id; // a regulation id, or a file entry's id
    QString uri; // a regulation's document link (maybe empty), or a file path or "file://" URI
    QString title;
    QString description;
    HistoryType historyType = HistoryType::file;
    values::DateTime clickDate; // local time of the addition

    values::Json toJson() const;
    static std::expected<RecentEntry, QString> fromJson(values::Json const& value);
    friend bool operator==(RecentEntry const&, RecentEntry const&) = default;
};

using RecentEntries = QList<RecentEntry>;

// The path an entry's "uri" or "id" names: a "file://" URI as its normalised file path (empty
// when it has none), anything else trimmed and normalised without touching the file system.
QString recentPath(QString const& value);
// `value` rewritten for a rename of `oldPath` to `newPath`, keeping the "file://" form of a
// URI; none when it does not lie at or under the old path.
std::optional<QString> remapRecentPath(QString const& value, QString const& oldPath, QString const& newPath);
// Whether `path` lies strictly inside `folder` (both normalised): "/a/b" is inside "/a",
// "/ab" is not.
bool isWithinPath(QString const& folder, QString const& path);

// The entries after a rename, or none when no entry changed.
std::optional<RecentEntries> renamedEntries(
    RecentEntries const& entries, QString const& oldPath, QString const& newPath);
// The entries without those at or under the path, or none when none was dropped.
std::optional<RecentEntries> entriesWithoutPath(RecentEntries const& entries, QString const& path);

class RecentOpenBuffer : public state::Notifier<RecentEntries> {
public:
    RecentEntries build() override { return {}; }
    // Puts a new entry at the head; an entry with the same id is dropped.
    void add(QString id, QString uri, QString title, QString description, HistoryType historyType);
    void renamePath(QString const& oldPath, QString const& newPath);
    void forgetPath(QString const& path);
};
extern const state::NotifierProvider<RecentOpenBuffer> recentOpenBufferProvider;

// One rename of a local file or folder. Each published rename carries a new serial, so a
// repeated rename reaches the listeners too.
struct LocalPathEvent {
    QString oldPath;
    QString newPath;
    quint64 serial = 0;
    friend bool operator==(LocalPathEvent const&, LocalPathEvent const&) = default;
};

class LocalPathEvents : public state::Notifier<std::optional<LocalPathEvent>> {
public:
    std::optional<LocalPathEvent> build() override { return std::nullopt; }
    // Publishes the trimmed paths; blank or equal paths publish nothing.
    void renamed(QString const& oldPath, QString const& newPath);

private:
    quint64 m_serial = 0;
};
extern const state::NotifierProvider<LocalPathEvents> localPathEventsProvider;

} // namespace tessarin::ui_state
