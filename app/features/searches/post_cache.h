#pragma once

// The process-wide memory of search answers: an answer is reused for 120 seconds, and old
// answers are swept only once more than 100 are kept.

#include "app/features/searches/search_result.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <unordered_map>

namespace tessarin::searches {

// The five values a search answer depends on. Kept apart rather than joined into one text,
// so that a "|" inside the query or a filter value cannot make two searches share a key.
struct PostCacheKey {
    QString query;
    QString filterBy;
    QString sortBy; // "relevance" when no sort is sent
    QString mode;
    int offset = 0;
    friend bool operator==(PostCacheKey const&, PostCacheKey const&) = default;
};

struct PostCacheKeyHash {
    std::size_t operator()(PostCacheKey const& key) const;
};

class PostCache {
public:
    using Clock = std::function<std::chrono::microseconds()>;
    static constexpr std::chrono::microseconds maxAge { 120'000'000 };
    static constexpr std::size_t sweepAbove = 100;

    explicit PostCache(Clock clock = {});

    // The answer stored less than 120 seconds ago under this key.
    std::optional<SearchResult> lookup(PostCacheKey const& key) const;
    // Stores (or replaces) an answer, then sweeps expired answers when more than 100 are kept.
    void store(PostCacheKey const& key, SearchResult result);
    std::size_t size() const { return m_entries.size(); }
    void setClock(Clock clock);

private:
    struct Entry {
        SearchResult result;
        std::chrono::microseconds storedAt;
    };
    std::chrono::microseconds now() const;

    Clock m_clock;
    std::unordered_map<PostCacheKey, Entry, PostCacheKeyHash> m_entries;
};

// The one cache of the process.
PostCache& postCache();

} // namespace tessarin::searches
