#include "app/core/versioning/store_internal.h"

#include <QHash>

namespace tessarin::versioning {

using namespace storage;

namespace {

    // Which versions of one group (oldest first) survive compaction: the ends, the protected
    // ones and the deletions.
    QSet<QString> compactionKeepIds(std::vector<DocumentVersion> const& group)
    {
        QSet<QString> keep;
        if (group.size() <= 2) {
            for (auto const& v : group)
                keep.insert(v.id);
            return keep;
        }
        keep.insert(group.front().id);
        keep.insert(group.back().id);
        for (auto const& v : group)
            if (isProtectedVersion(v) || v.changeKind == QLatin1String("deleted"))
                keep.insert(v.id);
        return keep;
    }

} // namespace

template <class F> auto VersionStore::withCompactionGate(F action) -> decltype(action())
{
    auto previous = m_compactionGate;
    async::SharedPromise<void> mine;
    m_compactionGate = mine.future();
    try {
        co_await previous;
    } catch (...) {
        // An earlier run's failure belongs to its own caller.
    }
    try {
        auto result = co_await action();
        mine.setValue();
        co_return result;
    } catch (...) {
        mine.setValue();
        throw;
    }
}

QCoro::Task<VersionCompactionResult> VersionStore::coalesceVersionGroups(
    std::vector<std::vector<DocumentVersion>> groups)
{
    VersionCompactionResult result;
    for (auto const& group : groups) {
        if (group.size() <= 2)
            continue;
        QSet<QString> const keep = compactionKeepIds(group);
        std::vector<DocumentVersion> kept, removed;
        QSet<QString> removedIds;
        for (auto const& v : group) {
            if (keep.contains(v.id))
                kept.push_back(v);
            else {
                removed.push_back(v);
                removedIds.insert(v.id);
            }
        }
        if (removed.empty())
            continue;
        std::optional<QString> previousKept;
        for (auto const& v : kept) {
            if (v.parentId && removedIds.contains(*v.parentId)) {
                DocumentVersionsCompanion values;
                values.set(&DocumentVersion::parentId, previousKept);
                QString const id = v.id;
                auto job1 = [=](Connection& db) { return updateRows(db, values, QStringLiteral("id = ?"), { id }); };
                co_await run(std::move(job1));
            }
            previousKept = v.id;
        }
        for (auto const& v : removed) {
            co_await deleteVersionRow(v);
            result.bytes += v.sizeBytes;
        }
        result.dropped += static_cast<int>(removed.size());
        result.documents += 1;
    }
    co_return result;
}

QCoro::Task<VersionCompactionResult> VersionStore::coalesceMessage(QString messageId, QString sessionId)
{
    auto job2 = [this, messageId, sessionId]() -> QCoro::Task<VersionCompactionResult> {
        auto versions = need(co_await m_db.documentVersionsForMessage(sessionId, messageId));
        QStringList order;
        QHash<QString, std::vector<DocumentVersion>> byDocument;
        for (auto& v : versions) {
            if (!byDocument.contains(v.documentId))
                order << v.documentId;
            byDocument[v.documentId].push_back(std::move(v));
        }
        std::vector<std::vector<DocumentVersion>> groups;
        for (auto const& id : order)
            groups.push_back(std::move(byDocument[id]));
        co_return co_await coalesceVersionGroups(std::move(groups));
    };
    co_return co_await withCompactionGate(std::move(job2));
}

QCoro::Task<std::vector<std::vector<DocumentVersion>>> VersionStore::agentVersionGroups()
{
    auto versions = need(co_await m_db.allDocumentVersions());
    QStringList order;
    QHash<QString, std::vector<DocumentVersion>> byKey;
    for (auto& v : versions) {
        QString const message = v.messageId.value_or(QString()).trimmed();
        if (message.isEmpty())
            continue;
        QString const key = v.sessionId.value_or(QString()).trimmed() + QChar(0) + message + QChar(0) + v.documentId;
        if (!byKey.contains(key))
            order << key;
        byKey[key].push_back(std::move(v));
    }
    std::vector<std::vector<DocumentVersion>> groups;
    for (auto const& key : order) {
        auto& group = byKey[key];
        bool const byAgent
            = std::any_of(group.begin(), group.end(), [](auto const& v) { return v.author == QLatin1String("agent"); });
        if (!byAgent)
            continue;
        std::reverse(group.begin(), group.end());
        groups.push_back(std::move(group));
    }
    co_return groups;
}

QCoro::Task<VersionCompactionResult> VersionStore::coalesceAllAgentMessages()
{
    auto job3 = [this]() -> QCoro::Task<VersionCompactionResult> {
        co_return co_await coalesceVersionGroups(co_await agentVersionGroups());
    };
    co_return co_await withCompactionGate(std::move(job3));
}

QCoro::Task<VersionCompactionResult> VersionStore::compactionEstimate()
{
    VersionCompactionResult result;
    auto const groups = co_await agentVersionGroups();
    for (auto const& group : groups) {
        QSet<QString> const keep = compactionKeepIds(group);
        int dropped = 0;
        qint64 bytes = 0;
        for (auto const& v : group)
            if (!keep.contains(v.id)) {
                ++dropped;
                bytes += v.sizeBytes;
            }
        if (dropped == 0)
            continue;
        result.dropped += dropped;
        result.bytes += bytes;
        result.documents += 1;
    }
    co_return result;
}

} // namespace tessarin::versioning
