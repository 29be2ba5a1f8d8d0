#pragma once

// Small insertion-ordered containers. The enabled set and the override map are stored and
// shown in the order their entries were first added, which plain hashed containers lose.

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tessarin::agent::skills {

// A set of texts that remembers the order of first insertion.
class OrderedIdSet {
public:
    OrderedIdSet() = default;
    OrderedIdSet(std::initializer_list<QString> ids)
    {
        for (auto const& id : ids)
            add(id);
    }

    // Adds the id at the end; an id already present keeps its place.
    void add(QString const& id)
    {
        if (m_index.contains(id))
            return;
        m_index.insert(id, m_items.size());
        m_items.push_back(id);
    }

    void remove(QString const& id)
    {
        auto const found = m_index.find(id);
        if (found == m_index.end())
            return;
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(*found));
        reindex();
    }

    bool contains(QString const& id) const { return m_index.contains(id); }
    std::vector<QString> const& items() const { return m_items; }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

    friend bool operator==(OrderedIdSet const& a, OrderedIdSet const& b) { return a.m_items == b.m_items; }

private:
    void reindex()
    {
        m_index.clear();
        for (std::size_t i = 0; i < m_items.size(); ++i)
            m_index.insert(m_items[i], i);
    }

    std::vector<QString> m_items;
    QHash<QString, std::size_t> m_index;
};

// A map from text keys that remembers the order of first insertion.
template <typename V> class OrderedMap {
public:
    // Replaces the value of a present key in place, else appends the entry.
    void set(QString const& key, V value)
    {
        if (auto const found = m_index.find(key); found != m_index.end()) {
            m_entries[*found].second = std::move(value);
            return;
        }
        m_index.insert(key, m_entries.size());
        m_entries.emplace_back(key, std::move(value));
    }

    // Whether an entry was removed.
    bool remove(QString const& key)
    {
        auto const found = m_index.find(key);
        if (found == m_index.end())
            return false;
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(*found));
        m_index.clear();
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            m_index.insert(m_entries[i].first, i);
        return true;
    }

    V const* find(QString const& key) const
    {
        auto const found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_entries[*found].second;
    }

    bool contains(QString const& key) const { return m_index.contains(key); }
    std::vector<std::pair<QString, V>> const& entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    friend bool operator==(OrderedMap const& a, OrderedMap const& b) { return a.m_entries == b.m_entries; }

private:
    std::vector<std::pair<QString, V>> m_entries;
    QHash<QString, std::size_t> m_index;
};

} // namespace tessarin::agent::skills
