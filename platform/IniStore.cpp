/*
 * Adding a section or value appends its characters to one string, then its record, then its
 * position to a hash table; a value also joins its section's list. Lookups hash the name and probe
 * onward to a match or a free slot. Nothing is taken out singly, so positions stay valid until
 * Clear and the tables need no marks for deleted entries.
 */
#include "platform/IniStore.h"

#include "platform/PositionTable.h"

#include <QHash>

#include <climits>

namespace {

// A hash of text as compared without case: by case-folded code points.
size_t foldedHash(QStringView text, size_t seed)
{
    size_t h = seed ^ 0xcbf29ce484222325ull;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is joined before folding, so letters beyond 16 bits match too: U+10400
        // hashes as U+10428. A lone half is hashed by itself.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        h ^= QChar::toCaseFolded(c);
        h *= 0x100000001b3ull;
    }
    // The tables pick a slot by the low bits alone, so higher bits are mixed into them.
    return h ^ (h >> 29);
}

}  // namespace

void CIniStore::Clear()
{
    m_chars = QString();
    m_sections.clear();
    m_values.clear();
    m_lines.clear();
    std::vector<int>().swap(m_sectionSlots);
    std::vector<int>().swap(m_valueSlots);
}

qsizetype CIniStore::HeldBytes() const
{
    return m_chars.capacity() * qsizetype(sizeof(QChar)) +
           qsizetype(m_sections.size() * sizeof(Section) + m_values.size() * sizeof(Value) +
                     m_lines.size() * sizeof(Line) +
                     (m_sectionSlots.capacity() + m_valueSlots.capacity()) * sizeof(int));
}

QStringView CIniStore::SectionName(int section) const
{
    return chars(m_sections[size_t(section)].name);
}

QStringView CIniStore::Key(int value) const
{
    return chars(m_values[size_t(value)].key);
}

QStringView CIniStore::Text(int value) const
{
    return chars(m_values[size_t(value)].text);
}

bool CIniStore::store(QStringView text, Piece* piece)
{
    // Positions are ints; subtracting on this side keeps the check itself from overflowing.
    if (text.size() > INT_MAX - m_chars.size())
        return false;
    piece->at = int(m_chars.size());
    piece->length = int(text.size());
    m_chars.append(text);
    return true;
}

size_t CIniStore::hash(QStringView text, size_t seed) const
{
    // Must agree with same(): names that compare equal need equal hashes, or a lookup starts at
    // the wrong slot.
    return m_case == IniCase::Exact ? qHash(text, seed) : foldedHash(text, seed);
}

bool CIniStore::same(QStringView a, QStringView b) const
{
    return m_case == IniCase::Exact ? a == b : a.compare(b, Qt::CaseInsensitive) == 0;
}

int CIniStore::FindSection(QStringView name) const
{
    if (m_sectionSlots.empty())
        return -1;
    // The size is a power of two (16, then doubled), so with 16 slots the mask wraps 15 to 0.
    // MakeRoom leaves at least a quarter free, which ends the loop.
    const size_t mask = m_sectionSlots.size() - 1;
    for (size_t i = hash(name, 0) & mask; m_sectionSlots[i] >= 0; i = (i + 1) & mask)
        if (same(SectionName(m_sectionSlots[i]), name))
            return m_sectionSlots[i];
    return -1;
}

int CIniStore::FindValue(int section, QStringView key) const
{
    if (section < 0 || m_valueSlots.empty())
        return -1;
    const size_t mask = m_valueSlots.size() - 1;
    // The section seeds the hash, which spreads a key shared by many sections over the table.
    for (size_t i = hash(key, size_t(section)) & mask; m_valueSlots[i] >= 0; i = (i + 1) & mask) {
        const int v = m_valueSlots[i];
        if (m_values[size_t(v)].section == section && same(Key(v), key))
            return v;
    }
    return -1;
}

void CIniStore::indexSection(int section)
{
    // The new record is already in m_sections, so the refill stops before it. At section 12, 13 *
    // 4 exceeds 16 * 3: 16 slots become 32 and 0 to 11 are placed again.
    PositionTable::MakeRoom(m_sectionSlots, size_t(section), [&] {
        for (int k = 0; k < section; ++k)
            PositionTable::Place(m_sectionSlots, hash(SectionName(k), 0), k);
    });
    PositionTable::Place(m_sectionSlots, hash(SectionName(section), 0), section);
}

void CIniStore::indexValue(int value)
{
    PositionTable::MakeRoom(m_valueSlots, size_t(value), [&] {
        for (int k = 0; k < value; ++k)
            PositionTable::Place(m_valueSlots, hash(Key(k), size_t(m_values[size_t(k)].section)), k);
    });
    PositionTable::Place(m_valueSlots, hash(Key(value), size_t(m_values[size_t(value)].section)),
                         value);
}

int CIniStore::AddSection(QStringView name)
{
    Section s;
    if (!store(name, &s.name))
        return -1;
    m_sections.push_back(s);
    const int index = int(m_sections.size() - 1);
    indexSection(index);
    return index;
}

int CIniStore::AddValue(int section, QStringView key, QStringView text, int tag)
{
    Value v;
    if (section < 0 || !store(key, &v.key) || !store(text, &v.text))
        return -1;
    v.section = section;
    v.tag = tag;
    m_values.push_back(v);
    const int index = int(m_values.size() - 1);
    indexValue(index);
    ListAgain(index);
    return index;
}

bool CIniStore::SetText(int value, QStringView text, int tag)
{
    Value& v = m_values[size_t(value)];
    // On failure the old text and tag stay; on success the old characters remain in m_chars,
    // unused.
    if (!store(text, &v.text))
        return false;
    v.tag = tag;
    return true;
}

bool CIniStore::SetKey(int value, QStringView key)
{
    // The slot is not moved, so a key with another hash would no longer be found.
    return store(key, &m_values[size_t(value)].key);
}

void CIniStore::ListAgain(int value)
{
    m_lines.push_back({value, -1});
    const int line = int(m_lines.size() - 1);
    Section& s = m_sections[size_t(m_values[size_t(value)].section)];
    if (s.last >= 0)
        m_lines[size_t(s.last)].next = line;
    else
        s.first = line;
    s.last = line;
}
