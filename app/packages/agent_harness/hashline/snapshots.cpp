#include "app/packages/agent_harness/hashline/snapshots.h"

#include "app/packages/agent_harness/hashline/format.h"

namespace tessarin::agent_harness {

qint64 HashlineSnapshotStore::sizeOf(History const& history)
{
    qint64 size = 1;
    for (auto const& snapshot : history.snapshots)
        size += snapshot.text.size();
    return size;
}

HashlineSnapshotStore::History* HashlineSnapshotStore::use(QString const& path)
{
    auto found = m_byPath.constFind(path);
    if (found == m_byPath.constEnd())
        return nullptr;
    m_order.splice(m_order.end(), m_order, *found);
    return &**found;
}

QString HashlineSnapshotStore::record(
    QString const& path, QString const& text, std::optional<std::vector<qint64>> const& seenLines)
{
    QString const tag = computeFileHash(text);
    History* history = use(path);
    if (!history) {
        m_order.push_back(History { path, {}, 1 });
        m_byPath.insert(path, std::prev(m_order.end()));
        history = &m_order.back();
        m_totalChars += history->size;
    }
    auto& snapshots = history->snapshots;
    auto found = std::find_if(
        snapshots.begin(), snapshots.end(), [&](HashlineSnapshot const& s) { return s.hash == tag && s.text == text; });
    if (found == snapshots.end()) {
        HashlineSnapshot snapshot { path, text, tag, std::nullopt };
        if (seenLines)
            snapshot.seenLines = std::set<qint64>(seenLines->begin(), seenLines->end());
        snapshots.insert(snapshots.begin(), std::move(snapshot));
        if (qsizetype(snapshots.size()) > maxSnapshotsPerPath)
            snapshots.resize(std::size_t(maxSnapshotsPerPath));
    } else {
        if (seenLines) {
            if (!found->seenLines)
                found->seenLines.emplace();
            found->seenLines->insert(seenLines->begin(), seenLines->end());
        }
        std::rotate(snapshots.begin(), found, found + 1);
    }
    qint64 const size = sizeOf(*history);
    m_totalChars += size - history->size;
    history->size = size;
    evictIfNeeded();
    return tag;
}

void HashlineSnapshotStore::evictIfNeeded()
{
    auto evictOldest = [this] {
        m_totalChars -= m_order.front().size;
        m_byPath.remove(m_order.front().path);
        m_order.pop_front();
    };
    while (qsizetype(m_order.size()) > maxPaths)
        evictOldest();
    while (m_totalChars > maxTotalChars && !m_order.empty())
        evictOldest();
}

std::optional<HashlineSnapshot> HashlineSnapshotStore::byHash(QString const& path, QString const& tag)
{
    if (History* history = use(path))
        for (auto const& snapshot : history->snapshots)
            if (snapshot.hash == tag)
                return snapshot;
    return std::nullopt;
}

std::optional<HashlineSnapshot> HashlineSnapshotStore::byContent(QString const& path, QString const& text)
{
    if (History* history = use(path))
        for (auto const& snapshot : history->snapshots)
            if (snapshot.text == text)
                return snapshot;
    return std::nullopt;
}

std::vector<HashlineSnapshot> HashlineSnapshotStore::findByHash(QString const& tag) const
{
    std::vector<HashlineSnapshot> out;
    for (auto const& history : m_order)
        for (auto const& snapshot : history.snapshots)
            if (snapshot.hash == tag)
                out.push_back(snapshot);
    return out;
}

std::vector<QString> HashlineSnapshotStore::paths() const
{
    std::vector<QString> out;
    for (auto const& history : m_order)
        out.push_back(history.path);
    return out;
}

} // namespace tessarin::agent_harness
