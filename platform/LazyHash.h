#pragma once
// A hash map filled on first use: a built-in table can hand its map a
// builder and cost nothing until someone looks something up.

#include <QHash>
#include <QList>

#include <functional>
#include <utility>

template <typename K, typename V>
class LazyHash
{
public:
    using Map = QHash<K, V>;
    using const_iterator = typename Map::const_iterator;

    // build fills the map the first time it is read or changed.
    void SetBuilder(std::function<void(Map&)> build) { m_build = std::move(build); }
    bool IsBuilt() const { return !m_build; }

    const Map& map() const
    {
        ensure();
        return m_map;
    }
    Map& map()
    {
        ensure();
        return m_map;
    }

    V value(const K& key, const V& fallback = V()) const { return map().value(key, fallback); }
    bool contains(const K& key) const { return map().contains(key); }
    qsizetype size() const { return map().size(); }
    bool isEmpty() const { return map().isEmpty(); }
    QList<K> keys() const { return map().keys(); }
    QList<K> keys(const V& value) const { return map().keys(value); }
    void insert(const K& key, const V& value) { map().insert(key, value); }
    qsizetype remove(const K& key) { return map().remove(key); }
    // Empties the map; a builder not yet run is dropped.
    void clear()
    {
        m_build = nullptr;
        m_map.clear();
    }
    const_iterator begin() const { return map().cbegin(); }
    const_iterator end() const { return map().cend(); }

private:
    void ensure() const
    {
        if (m_build) {
            const std::function<void(Map&)> build = std::move(m_build);
            m_build = nullptr;
            build(m_map);
        }
    }

    mutable Map m_map;
    mutable std::function<void(Map&)> m_build;
};
