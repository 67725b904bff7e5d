#include "platform/IniIndex.h"

#include <algorithm>

#include <cstring>

int CIniIndex::LineOf(QByteArrayView value) const
{
    const char* at = value.data();
    if (!at || at < m_text.data() || at > m_text.data() + m_text.size())
        return 0;
    return 1 + int(std::count(m_text.data(), at, '\n'));
}

CIniIndex::CIniIndex(QByteArrayView text) : m_text(text)
{
    const char* bytes = text.data();
    const qsizetype n = text.size();
    // Room for the sections ahead, so that no rehash or regrowth comes on
    // the way: a '[' that starts a line may start one. The room stays within
    // the file's size whatever the file holds.
    size_t brackets = 0;
    for (const char* p = bytes; p < bytes + n; ++p) {
        p = static_cast<const char*>(std::memchr(p, '[', size_t(bytes + n - p)));
        if (!p)
            break;
        brackets += p == bytes || p[-1] == '\n';
    }
    brackets = std::min(brackets, size_t(n / 64));
    m_runs.reserve(brackets);
    m_sections.reserve(brackets);
    m_byName.reserve(brackets);
    int run = -1;  // the run being read, -1 outside any section
    ForEachTextLine(text, [&](QByteArrayView bytesLine) {
        ++m_lines;
        if (bytesLine.isEmpty() || bytesLine.front() != '[')
            return;
        const IniLine<QByteArrayView> line = ClassifyIniLine(bytesLine);
        if (line.kind != IniLine<QByteArrayView>::Section)
            return;
        const qsizetype start = bytesLine.data() - bytes;
        if (run >= 0)
            m_runs[size_t(run)].end = start;
        run = -1;
        const std::string_view name(line.name.data(), size_t(line.name.size()));
        if (name.empty())
            return;
        // The section's lines start after its own line and its line end.
        qsizetype body = start + bytesLine.size();
        if (body < n && bytes[body] == '\r')
            ++body;
        if (body < n)
            ++body;
        run = int(m_runs.size());
        m_runs.push_back({body, n, -1});
        const auto [it, added] = m_byName.emplace(name, int(m_sections.size()));
        if (added) {
            m_sections.push_back({run, run, line.name});
        } else {
            Section& s = m_sections[size_t(it->second)];
            m_runs[size_t(s.last)].next = run;
            s.last = run;
        }
    });
}

int CIniIndex::Find(QByteArrayView name) const
{
    const auto it = m_byName.find(std::string_view(name.data(), size_t(name.size())));
    return it == m_byName.end() ? -1 : it->second;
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
