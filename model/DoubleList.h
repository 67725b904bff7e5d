#pragma once
// A list of numbers for records that are many and whose lists are mostly
// empty: one pointer wide, to a heap block that holds the size, the capacity
// and the numbers; no block while the list has never held a number. Used like
// the std::vector<double> it stands in for, and equal to one with the same
// numbers.

#include <cstddef>
#include <initializer_list>
#include <vector>

class DoubleList
{
public:
    using value_type = double;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = double&;
    using const_reference = const double&;
    using iterator = double*;
    using const_iterator = const double*;

    DoubleList() = default;
    DoubleList(std::initializer_list<double> values) { assign(values.begin(), values.size()); }
    DoubleList(const std::vector<double>& values) { assign(values.data(), values.size()); }
    DoubleList(const DoubleList& other) { assign(other.data(), other.size()); }
    DoubleList(DoubleList&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    ~DoubleList();

    DoubleList& operator=(const DoubleList& other);
    DoubleList& operator=(DoubleList&& other) noexcept;
    DoubleList& operator=(std::initializer_list<double> values);
    DoubleList& operator=(const std::vector<double>& values);

    size_type size() const { return m_block ? m_block->size : 0; }
    size_type capacity() const { return m_block ? m_block->capacity : 0; }
    bool empty() const { return size() == 0; }

    double* data() { return m_block ? values(m_block) : nullptr; }
    const double* data() const { return m_block ? values(m_block) : nullptr; }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    double& operator[](size_type i) { return data()[i]; }
    const double& operator[](size_type i) const { return data()[i]; }
    double& front() { return data()[0]; }
    double& back() { return data()[size() - 1]; }
    const double& front() const { return data()[0]; }
    const double& back() const { return data()[size() - 1]; }

    void push_back(double value);
    void reserve(size_type capacity);
    void resize(size_type size, double value = 0.0);
    // Keeps the block (as a vector keeps its capacity).
    void clear()
    {
        if (m_block)
            m_block->size = 0;
    }
    // Frees the block of an empty list; fits the block to the numbers otherwise.
    void shrink_to_fit();

    std::vector<double> ToVector() const { return std::vector<double>(begin(), end()); }

    bool operator==(const DoubleList& other) const { return Equal(other.data(), other.size()); }
    bool operator==(const std::vector<double>& other) const { return Equal(other.data(), other.size()); }

private:
    struct Block
    {
        size_type size;
        size_type capacity;
    };
    static double* values(Block* b) { return reinterpret_cast<double*>(b + 1); }
    static const double* values(const Block* b) { return reinterpret_cast<const double*>(b + 1); }
    void assign(const double* values, size_type n);
    void reallocate(size_type capacity);
    bool Equal(const double* values, size_type n) const;

    Block* m_block = nullptr;
};
