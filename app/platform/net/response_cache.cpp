#include "app/platform/net/response_cache.h"

namespace tessarin::net {

ResponseCache::ResponseCache(CacheLimits limits, Clock clock)
    : m_limits(limits)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
}

qint64 ResponseCache::sizeOf(CachedAnswer const& answer)
{
    qint64 bytes = answer.body.size();
    for (auto const& [name, value] : answer.headers)
        bytes += name.size() + value.size();
    return bytes;
}

void ResponseCache::erase(Order::iterator it)
{
    m_totalBytes -= it->bytes;
    m_entries.erase(it->key);
    m_order.erase(it);
}

std::optional<CachedAnswer> ResponseCache::lookup(QByteArray const& key)
{
    auto found = m_entries.find(key);
    if (found == m_entries.end())
        return std::nullopt;
    auto it = found->second;
    qint64 ageMs = it->storedAt.msecsTo(m_clock());
    if (ageMs > qint64(m_limits.maxStale.count()) * 1000) {
        erase(it);
        return std::nullopt;
    }
    m_order.splice(m_order.begin(), m_order, it);
    return it->answer;
}

bool ResponseCache::store(QByteArray const& key, CachedAnswer answer)
{
    qint64 bytes = sizeOf(answer) + key.size();
    if (auto found = m_entries.find(key); found != m_entries.end())
        erase(found->second);
    if (bytes > m_limits.maxEntryBytes || bytes > m_limits.maxTotalBytes)
        return false;
    while (m_totalBytes + bytes > m_limits.maxTotalBytes && !m_order.empty())
        erase(std::prev(m_order.end()));
    m_order.push_front(Entry { key, std::move(answer), m_clock(), bytes });
    m_entries.emplace(key, m_order.begin());
    m_totalBytes += bytes;
    return true;
}

} // namespace tessarin::net
