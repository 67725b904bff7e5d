#include "platform/IniIndex.h"

#include <algorithm>

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

int CIniIndex::LineOf(QByteArrayView value) const
{
    const char* at = value.data();
    if (!at || at < m_text.data() || at > m_text.data() + m_text.size())
        return 0;
    return 1 + int(std::count(m_text.data(), at, '\n'));
}

namespace {

// The number of lines, as ForEachTextLine gives them: sixteen bytes at a
// time where the processor has SSE2.
qsizetype countLines(QByteArrayView text)
{
    const char* p = text.data();
    const qsizetype n = text.size();
    qsizetype lines = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    while (i + 16 <= n) {
        // Up to 255 blocks counted in bytes, then summed.
        __m128i counts = _mm_setzero_si128();
        for (int k = 0; k < 255 && i + 16 <= n; ++k, i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(block, lf));
        }
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        lines += qsizetype(_mm_cvtsi128_si64(sums)) + qsizetype(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < n; ++i)
        lines += p[i] == '\n';
    return lines + (n > 0 && p[n - 1] != '\n');
}

}  // namespace

CIniIndex::CIniIndex(QByteArrayView text) : m_text(text), m_lines(countLines(text))
{
    // Only a line that starts with '[' can start a section.
    const char* const bytes = text.data();
    const qsizetype n = text.size();
    const char* const end = bytes + n;
    int run = -1;  // the run being read, -1 outside any section
    // After the first part of a large text the sections of the whole are
    // guessed from those found so far, and room made for them at once.
    constexpr qsizetype kSample = 1 << 16;
    bool guessed = n < 4 * kSample;
    for (const char* p = bytes; p && p < end;) {
        p = static_cast<const char*>(std::memchr(p, '[', size_t(end - p)));
        if (!p)
            break;
        if (p != bytes && p[-1] != '\n') {
            ++p;
            continue;
        }
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        qsizetype size = (lf ? lf : end) - p;
        if (lf && size > 0 && p[size - 1] == '\r')
            --size;
        const IniLine<QByteArrayView> line = ClassifyIniLine(QByteArrayView(p, size));
        const qsizetype start = p - bytes;
        p = lf ? lf + 1 : end;
        if (!guessed && start >= kSample) {
            guessed = true;
            const size_t guess = size_t(double(m_runs.size()) * double(n) / double(start) * 1.05) + 16;
            m_runs.reserve(guess);
            m_sections.reserve(guess);
            grow(guess);
        }
        if (line.kind != IniLine<QByteArrayView>::Section)
            continue;
        if (run >= 0)
            m_runs[size_t(run)].end = start;
        run = -1;
        if (line.name.isEmpty())
            continue;
        // The section's lines start after its own line and its line end.
        run = int(m_runs.size());
        m_runs.push_back({p - bytes, n, -1});
        if (m_slots.size() < 2 * (m_sections.size() + 1))
            grow(m_sections.size() + 1);
        const size_t hash = hashName(line.name);
        const size_t slot = slotOf(line.name, hash);
        if (m_slots[slot] < 0) {
            m_slots[slot] = int(m_sections.size());
            m_sections.push_back({run, run, line.name, hash});
        } else {
            Section& s = m_sections[size_t(m_slots[slot])];
            m_runs[size_t(s.last)].next = run;
            s.last = run;
        }
    }
}

size_t CIniIndex::hashName(QByteArrayView name)
{
    // Eight bytes at a time, each word mixed in; all bits are mixed into
    // the low ones at the end, as the table looks at those.
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ULL;
    std::uint64_t h = std::uint64_t(name.size()) * kMul;
    const char* p = name.data();
    qsizetype n = name.size();
    auto mix = [&](std::uint64_t word) {
        h = (h ^ word) * kMul;
        h ^= h >> 32;
    };
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        mix(word);
    }
    if (n > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, size_t(n));
        mix(word);
    }
    h ^= h >> 33;  // the final mix of MurmurHash3
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    return size_t(h ^ (h >> 33));
}

size_t CIniIndex::slotOf(QByteArrayView name, size_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const int s = m_slots[i];
        if (s < 0)
            return i;
        const Section& section = m_sections[size_t(s)];
        if (section.hash == hash && SameBytes(section.name, name))
            return i;
    }
}

void CIniIndex::grow(size_t sections)
{
    size_t size = std::max<size_t>(64, m_slots.size() * 2);
    while (size < 2 * sections)
        size *= 2;
    if (size <= m_slots.size())
        return;
    m_slots.assign(size, -1);
    const size_t mask = m_slots.size() - 1;
    for (size_t s = 0; s < m_sections.size(); ++s) {
        size_t i = m_sections[s].hash & mask;
        while (m_slots[i] >= 0)
            i = (i + 1) & mask;
        m_slots[i] = int(s);
    }
}

int CIniIndex::Find(QByteArrayView name) const
{
    if (m_slots.empty())
        return -1;
    return m_slots[slotOf(name, hashName(name))];
}

bool CIniIndex::Value(int section, QByteArrayView key, QByteArrayView* value) const
{
    bool found = false;
    ForEachKey(section, [&](QByteArrayView k, QByteArrayView v) {
        if (k == key) {
            *value = Unquoted(v);
            found = true;
        }
    });
    return found;
}
