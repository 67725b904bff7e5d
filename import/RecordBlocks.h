#pragma once
// Records owned in blocks rather than one heap block each: a file adds
// thousands. Each record is reached as through its own pointer
// (records[i]->field, records[i].get(), T* p = records[i]) and keeps its
// address while more are added.

#include <algorithm>
#include <cstddef>
#include <vector>

template <class T>
class RecordBlocks
{
public:
    class Ref
    {
    public:
        explicit Ref(T* record) : m_record(record) {}
        T* get() const { return m_record; }
        T* operator->() const { return m_record; }
        T& operator*() const { return *m_record; }
        operator T*() const { return m_record; }

    private:
        T* m_record;
    };
    using const_iterator = typename std::vector<Ref>::const_iterator;

    RecordBlocks() = default;
    // A copy would point into the records of the one it copies.
    RecordBlocks(const RecordBlocks&) = delete;
    RecordBlocks& operator=(const RecordBlocks&) = delete;
    RecordBlocks(RecordBlocks&&) noexcept = default;
    RecordBlocks& operator=(RecordBlocks&&) noexcept = default;

    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const Ref& operator[](size_t i) const { return m_items[i]; }
    const Ref& at(size_t i) const { return m_items.at(i); }
    const Ref& front() const { return m_items.front(); }
    const Ref& back() const { return m_items.back(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    // Room for n records in all without a further block.
    void reserve(size_t n)
    {
        if (n <= size())
            return;
        m_items.reserve(n);
        if (room() < n - size())
            newBlock(n - size());
    }
    // A new record at the end, with its defaults.
    T* add()
    {
        if (room() == 0)
            newBlock(std::max<size_t>(8, size()));
        std::vector<T>& block = last();
        block.emplace_back();  // within the block's capacity: nothing moves
        m_items.emplace_back(&block.back());
        return &block.back();
    }
    void clear()
    {
        m_items.clear();
        m_blocks.clear();
        m_first = {};
    }
    void shrink_to_fit() { m_items.shrink_to_fit(); }

private:
    std::vector<T>& last() { return m_blocks.empty() ? m_first : m_blocks.back(); }
    size_t room() { return last().capacity() - last().size(); }
    void newBlock(size_t n)
    {
        if (m_first.capacity() == 0)
            m_first.reserve(n);
        else
            m_blocks.emplace_back().reserve(n);
    }

    std::vector<Ref> m_items;
    std::vector<T> m_first;  // the one block a list of known size needs
    std::vector<std::vector<T>> m_blocks;
};
