#pragma once
// Counts the program's live heap through glibc's own entry points, so that a
// benchmark can report the peak one call adds, whatever the allocator keeps
// mapped. Include it in exactly one source file of a benchmark program: it
// defines the program's malloc family.

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace HeapCounter {

inline std::atomic<long long> g_live{0};
inline std::atomic<long long> g_peak{0};

inline void Counted(void* p)
{
    if (!p)
        return;
    const long long live = g_live += (long long)malloc_usable_size(p);
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
}

inline void Uncounted(void* p)
{
    if (p)
        g_live -= (long long)malloc_usable_size(p);
}

// Runs f once and returns the MB its peak added to the live heap.
template <class F>
double PeakMb(F&& f)
{
    const long long before = g_live;
    g_peak = before;
    f();
    return double(g_peak - before) / (1 << 20);
}

}  // namespace HeapCounter

extern "C" {
void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    HeapCounter::Counted(p);
    return p;
}
void* calloc(size_t n, size_t size)
{
    void* p = __libc_calloc(n, size);
    HeapCounter::Counted(p);
    return p;
}
void* realloc(void* old, size_t n)
{
    HeapCounter::Uncounted(old);
    void* p = __libc_realloc(old, n);
    // A failed growth keeps the old block; a realloc to 0 frees it.
    HeapCounter::Counted(p ? p : (n ? old : nullptr));
    return p;
}
void free(void* p)
{
    HeapCounter::Uncounted(p);
    __libc_free(p);
}
void* memalign(size_t alignment, size_t n)
{
    void* p = __libc_memalign(alignment, n);
    HeapCounter::Counted(p);
    return p;
}
void* aligned_alloc(size_t alignment, size_t n)
{
    return memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n)
{
    void* p = memalign(alignment, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
}
