#pragma once

// What the assistant was shown of each file: per path, the last few contents it read or
// wrote, their tags and the lines a read displayed. The read tool records every view; the
// edit tool looks a patch's tag up here and records what it writes. Bounded in paths,
// contents per path and characters overall; the least recently used path goes first.

#include <QHash>
#include <QString>
#include <list>
#include <optional>
#include <set>
#include <vector>

namespace tessarin::agent_harness {

struct HashlineSnapshot {
    QString path;
    QString text; // normalised: no byte-order mark, LF line ends
    QString hash;
    // Absent: every line counts as seen.
    std::optional<std::set<qint64>> seenLines;
};

class HashlineSnapshotStore {
public:
    static constexpr qsizetype maxPaths = 30;
    static constexpr qsizetype maxSnapshotsPerPath = 4;
    static constexpr qint64 maxTotalChars = 67108864;

    // Remembers the content under the path (a use of the path) and returns its tag.
    QString record(
        QString const& path, QString const& text, std::optional<std::vector<qint64>> const& seenLines = std::nullopt);
    // The newest snapshot of the path with that tag or content; a use of the path.
    std::optional<HashlineSnapshot> byHash(QString const& path, QString const& tag);
    std::optional<HashlineSnapshot> byContent(QString const& path, QString const& text);
    // Every snapshot with the tag: paths least recently used first, newest first within a
    // path. Changes no order.
    std::vector<HashlineSnapshot> findByHash(QString const& tag) const;

    qsizetype length() const { return qsizetype(m_order.size()); }
    qint64 totalChars() const { return m_totalChars; }
    // The paths, least recently used first.
    std::vector<QString> paths() const;

private:
    struct History {
        QString path;
        std::vector<HashlineSnapshot> snapshots; // newest first
        qint64 size = 1; // 1 plus the characters of every text, kept current
    };
    using Order = std::list<History>;

    // The path's history moved to the most recently used end, or none.
    History* use(QString const& path);
    void evictIfNeeded();
    static qint64 sizeOf(History const& history);

    Order m_order; // least recently used first
    QHash<QString, Order::iterator> m_byPath;
    qint64 m_totalChars = 0;
};

} // namespace tessarin::agent_harness
