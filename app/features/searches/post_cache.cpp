#include "app/features/searches/post_cache.h"

#include <QHash>

namespace tessarin::searches {

std::size_t PostCacheKeyHash::operator()(PostCacheKey const& key) const
{
    return qHashMulti(0, key.query, key.filterBy, key.sortBy, key.mode, key.offset);
}

PostCache::PostCache(Clock clock)
    : m_clock(std::move(clock))
{
}

void PostCache::setClock(Clock clock) { m_clock = std::move(clock); }

std::chrono::microseconds PostCache::now() const
{
    if (m_clock)
        return m_clock();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

std::optional<SearchResult> PostCache::lookup(PostCacheKey const& key) const
{
    auto it = m_entries.find(key);
    if (it == m_entries.end() || now() - it->second.storedAt >= maxAge)
        return std::nullopt;
    return it->second.result;
}

void PostCache::store(PostCacheKey const& key, SearchResult result)
{
    auto stamp = now();
    m_entries.insert_or_assign(key, Entry { std::move(result), stamp });
    if (m_entries.size() <= sweepAbove)
        return;
    std::erase_if(m_entries, [stamp](auto const& entry) { return stamp - entry.second.storedAt >= maxAge; });
}

PostCache& postCache()
{
    static PostCache cache;
    return cache;
}

} // namespace tessarin::searches
