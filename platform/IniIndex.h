#pragma once
// The sections and key lines of 8-bit INI text, found in one pass over its
// bytes by the rules of CIniFile::Load (IniRules.h), without decoding or
// copying anything: the text must outlive the index. Names compare byte for byte, which is the
// same as comparing the decoded text (every byte decodes to a character of its
// own). For large files read once, where CIniFile would hold every line twice
// over as 16-bit strings.

#include "platform/IniRules.h"
#include "platform/TextUtil.h"

#include <QByteArrayView>

#include <cstring>
#include <vector>

class CIniIndex
{
public:
    explicit CIniIndex(QByteArrayView text);

    // The number of lines, as SplitTextLines counts them.
    qsizetype LineCount() const { return m_lines; }
    // The 1-based line a view into the text starts on; 0 for any other view.
    int LineOf(QByteArrayView value) const;

    // A section by its exact name; -1 when there is none.
    int Find(QByteArrayView name) const;
    // Whether the section numbered section has that name. Sections are
    // numbered by their first appearance in the text, so a reader going
    // through them in file order can try the next number before Find.
    bool IsNamed(int section, QByteArrayView name) const
    {
        return section >= 0 && section < int(m_sections.size()) && SameBytes(m_sections[size_t(section)].name, name);
    }

    // Calls f(key, value) for each key line of the section, in file order: the
    // key trimmed and taken out of its quotes as CIniFile stores it, the value
    // trimmed. Of lines with the same key the last one is the one that counts.
    template <class F>
    void ForEachKey(int section, F&& f) const;
    // Calls f with each line of the section, in file order, without its line
    // end: for a reader that reads its usual lines at once and classifies
    // the others itself (ClassifyIniLine).
    template <class F>
    void ForEachLine(int section, F&& f) const;

    // The value of key in the section as CIniFile::GetString(section, key,
    // true) gives it; false when the section has no such key.
    bool Value(int section, QByteArrayView key, QByteArrayView* value) const;

    // Trimming as QString::trimmed trims the decoded text (IniRules.h).
    static bool IsSpace(char c) { return IsIniSpace(c); }
    static QByteArrayView Trimmed(QByteArrayView s) { return IniTrimmed(s); }
    // Without the double quotes round it (at least minLength bytes with them).
    static QByteArrayView Unquoted(QByteArrayView s, qsizetype minLength = 2)
    {
        return IniUnquoted(s, minLength);
    }

private:
    // Lines of one section between two section lines; a section named again
    // further on has a run for each time.
    struct Run
    {
        qsizetype begin;
        qsizetype end;
        int next;  // the section's next run, or -1
    };
    struct Section
    {
        int first;
        int last;
        QByteArrayView name;  // in the text
        size_t hash;          // of the name
    };
    static size_t hashName(QByteArrayView name);
    // The slot of name: the one that holds its section, or the free one
    // where it goes.
    size_t slotOf(QByteArrayView name, size_t hash) const;
    // Room for at least that many sections.
    void grow(size_t sections);
    QByteArrayView m_text;
    qsizetype m_lines = 0;
    std::vector<Run> m_runs;
    std::vector<Section> m_sections;
    // The sections by name: open addressing, -1 a free slot; the size is a
    // power of two, at least twice the sections.
    std::vector<int> m_slots;
};

template <class F>
void CIniIndex::ForEachLine(int section, F&& f) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return;
    for (int r = m_sections[size_t(section)].first; r >= 0; r = m_runs[size_t(r)].next) {
        const Run& run = m_runs[size_t(r)];
        ForEachTextLine(m_text.sliced(run.begin, run.end - run.begin), f);
    }
}

template <class F>
void CIniIndex::ForEachKey(int section, F&& f) const
{
    ForEachLine(section, [&](QByteArrayView text) {
        const IniLine<QByteArrayView> line = ClassifyIniLine(text);
        if (line.kind == IniLine<QByteArrayView>::Key && !line.name.isEmpty())
            f(line.name, line.value);
    });
}
