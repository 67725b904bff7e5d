/*
 * Manages the single heap block behind a list of doubles, with a header of size and capacity
 * followed by the numbers. Growth goes through reallocate, which moves the header and numbers
 * together, while the callers set the new size afterwards. A null block stands for an empty list
 * of capacity 0, so the size is written only where a block exists.
 */
#include "model/DoubleList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

DoubleList::~DoubleList()
{
    std::free(m_block);
}

DoubleList& DoubleList::operator=(const DoubleList& other)
{
    if (this != &other)
        assign(other.data(), other.size());
    return *this;
}

DoubleList& DoubleList::operator=(DoubleList&& other) noexcept
{
    if (this != &other) {
        std::free(m_block);
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

DoubleList& DoubleList::operator=(std::initializer_list<double> values)
{
    assign(values.begin(), values.size());
    return *this;
}

DoubleList& DoubleList::operator=(const std::vector<double>& values)
{
    assign(values.data(), values.size());
    return *this;
}

void DoubleList::assign(const double* source, size_type n)
{
    if (n > capacity())
        reallocate(n);
    // memmove allows the source to overlap this list's own numbers; with n of 0 the block may be
    // null and is not touched.
    if (n > 0)
        std::memmove(values(m_block), source, n * sizeof(double));
    if (m_block)
        m_block->size = n;
}

void DoubleList::reallocate(size_type capacity)
{
    constexpr size_type kMost = (std::numeric_limits<size_type>::max() - sizeof(Block)) / sizeof(double);
    if (capacity > kMost)
        throw std::bad_alloc();
    // Read before realloc, which may free the old block. If realloc fails, m_block still holds the
    // old block and the list is unchanged.
    const size_type n = size();
    auto* block = static_cast<Block*>(std::realloc(m_block, sizeof(Block) + capacity * sizeof(double)));
    if (!block)
        throw std::bad_alloc();
    block->size = n;
    block->capacity = capacity;
    m_block = block;
}

void DoubleList::push_back(double value)
{
    const size_type n = size();
    // Capacity runs 4, 8, 16 and so on, which keeps appending cheap on average.
    if (n == capacity())
        reallocate(std::max<size_type>(4, 2 * n));
    values(m_block)[n] = value;
    m_block->size = n + 1;
}

void DoubleList::reserve(size_type capacity)
{
    if (capacity > this->capacity())
        reallocate(capacity);
}

void DoubleList::resize(size_type size, double value)
{
    const size_type n = this->size();
    if (size > capacity())
        reallocate(size);
    // Only added places get the value; shrinking keeps the block and the remaining numbers.
    if (size > n)
        std::fill(values(m_block) + n, values(m_block) + size, value);
    if (m_block)
        m_block->size = size;
}

void DoubleList::shrink_to_fit()
{
    if (!m_block || m_block->size == m_block->capacity)
        return;
    if (m_block->size == 0) {
        std::free(m_block);
        m_block = nullptr;
        return;
    }
    reallocate(m_block->size);
}

bool DoubleList::Equal(const double* other, size_type n) const
{
    return n == size() && std::equal(begin(), end(), other);
}
