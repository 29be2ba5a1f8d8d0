#pragma once

// An in-memory, least-recently-used store of HTTP answers, keyed by the request's fully
// encoded URL. Answers are kept whatever their cache headers say; an entry older than the
// maximum staleness is dropped when it is looked up. The size of an entry is its body plus
// its header bytes; an answer larger than the per-entry limit is not stored, and storing
// evicts the least recently used entries until the total fits.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <chrono>
#include <functional>
#include <list>
#include <optional>
#include <unordered_map>

namespace tessarin::net {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct CachedAnswer {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
};

struct CacheLimits {
    qint64 maxTotalBytes = 7'340'032;
    qint64 maxEntryBytes = 512'000;
    std::chrono::seconds maxStale { 172'800 };
};

class ResponseCache {
public:
    using Clock = std::function<QDateTime()>;

    explicit ResponseCache(CacheLimits limits = {}, Clock clock = {});

    // The stored answer when one exists and is not older than the maximum staleness; a
    // lookup makes the entry the most recently used.
    std::optional<CachedAnswer> lookup(QByteArray const& key);
    // False when the answer is too large to keep.
    bool store(QByteArray const& key, CachedAnswer answer);

    qint64 totalBytes() const { return m_totalBytes; }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    CacheLimits const& limits() const { return m_limits; }

    static qint64 sizeOf(CachedAnswer const& answer);

private:
    struct Entry {
        QByteArray key;
        CachedAnswer answer;
        QDateTime storedAt;
        qint64 bytes = 0;
    };
    using Order = std::list<Entry>;

    void erase(Order::iterator it);

    CacheLimits m_limits;
    Clock m_clock;
    Order m_order; // most recently used first
    std::unordered_map<QByteArray, Order::iterator> m_entries;
    qint64 m_totalBytes = 0;
};

} // namespace tessarin::net
