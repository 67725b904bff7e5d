#pragma once
// The sections and keyed values of INI text held in memory. Names and texts
// lie end to end in one string and the records point into it, so a file of
// many short lines takes a few times its size; sections and values are
// found through open hash tables, by their names compared exactly or
// without case, as the use says. Each section lists its key lines in order:
// a value is listed once when it is added, and again where a use lists it
// again.

#include <QString>
#include <QStringView>

#include <deque>
#include <vector>

// How names compare: exactly, or without case (by case-folded code points).
enum class IniCase { Exact, Blind };

class CIniStore
{
public:
    explicit CIniStore(IniCase nameCase) : m_case(nameCase) {}

    void Clear();
    // Gives back the room the names and texts do not need.
    void Squeeze() { m_chars.squeeze(); }
    // Bytes held for names, texts, their records and indexes.
    qsizetype HeldBytes() const;

    int SectionCount() const { return int(m_sections.size()); }
    QStringView SectionName(int section) const;
    QStringView Key(int value) const;
    QStringView Text(int value) const;
    // What the use keeps with a value besides its text.
    int Tag(int value) const { return m_values[size_t(value)].tag; }

    // A section by its name; -1 when there is none.
    int FindSection(QStringView name) const;
    // A new section at the end, named so (FindSection found none); -1 when
    // the store cannot hold it.
    int AddSection(QStringView name);
    // A value of a section by its key; -1 when there is none.
    int FindValue(int section, QStringView key) const;
    // A new value at the end of a section's list (FindValue found none); -1
    // when the store cannot hold it.
    int AddValue(int section, QStringView key, QStringView text, int tag = 0);
    // A value's text and tag replaced, or its key spelt anew (the same key by
    // the store's case rule); false when the store cannot hold the text.
    bool SetText(int value, QStringView text, int tag);
    bool SetKey(int value, QStringView key);
    // Lists a value once more at the end of its section's list.
    void ListAgain(int value);

    // Calls f with each value a section lists, in order.
    template <class F>
    void ForEachListed(int section, F&& f) const
    {
        for (int k = m_sections[size_t(section)].first; k >= 0; k = m_lines[size_t(k)].next)
            f(m_lines[size_t(k)].value);
    }

private:
    // A name or a text: where it lies in m_chars, and its length.
    struct Piece
    {
        int at = 0, length = 0;
    };
    struct Section
    {
        Piece name;
        int first = -1, last = -1;  // the section's list, as a chain of m_lines
    };
    struct Value
    {
        Piece key, text;
        int section = 0, tag = 0;
    };
    struct Line
    {
        int value = 0, next = -1;
    };

    QStringView chars(Piece piece) const { return QStringView(m_chars).mid(piece.at, piece.length); }
    // Puts text at the end of m_chars; false when m_chars cannot hold it.
    bool store(QStringView text, Piece* piece);
    size_t hash(QStringView text, size_t seed) const;
    bool same(QStringView a, QStringView b) const;
    void indexSection(int section);
    void indexValue(int value);

    IniCase m_case;
    QString m_chars;
    std::deque<Section> m_sections;  // in the order first added
    std::deque<Value> m_values;
    std::deque<Line> m_lines;
    // Open hash tables of positions (-1 free): sections by name, values by
    // section and key.
    std::vector<int> m_sectionSlots;
    std::vector<int> m_valueSlots;
};
