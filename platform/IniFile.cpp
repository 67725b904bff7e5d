#include "platform/IniFile.h"

#include "platform/IniRules.h"
#include "platform/PositionTable.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <QFile>
#include <QHash>

#include <climits>

namespace {

size_t textHash(QStringView text, size_t seed)
{
    return qHash(text, seed);
}

}  // namespace

void CIniFile::Clear()
{
    m_chars = QString();
    m_sectionList.clear();
    m_valueList.clear();
    m_lines.clear();
    std::vector<int>().swap(m_sectionSlots);
    std::vector<int>().swap(m_valueSlots);
}

qsizetype CIniFile::HeldBytes() const
{
    return m_chars.capacity() * qsizetype(sizeof(QChar)) +
           qsizetype(m_sectionList.size() * sizeof(Section) + m_valueList.size() * sizeof(Value) +
                     m_lines.size() * sizeof(Line) +
                     (m_sectionSlots.capacity() + m_valueSlots.capacity()) * sizeof(int));
}

int CIniFile::store(QStringView text)
{
    if (text.size() > INT_MAX - m_chars.size())
        return -1;
    const int at = int(m_chars.size());
    m_chars.append(text);
    return at;
}

int CIniFile::findSection(QStringView name) const
{
    if (m_sectionSlots.empty())
        return -1;
    const size_t mask = m_sectionSlots.size() - 1;
    for (size_t i = textHash(name, 0) & mask; m_sectionSlots[i] >= 0; i = (i + 1) & mask) {
        const Section& s = m_sectionList[size_t(m_sectionSlots[i])];
        if (chars(s.name, s.nameLength) == name)
            return m_sectionSlots[i];
    }
    return -1;
}

int CIniFile::findValue(int section, QStringView key) const
{
    if (section < 0 || m_valueSlots.empty())
        return -1;
    const size_t mask = m_valueSlots.size() - 1;
    for (size_t i = textHash(key, size_t(section)) & mask; m_valueSlots[i] >= 0;
         i = (i + 1) & mask) {
        const Value& v = m_valueList[size_t(m_valueSlots[i])];
        if (v.section == section && chars(v.key, v.keyLength) == key)
            return m_valueSlots[i];
    }
    return -1;
}

void CIniFile::indexSection(int section)
{
    PositionTable::MakeRoom(m_sectionSlots, size_t(section), [&] {
        for (int k = 0; k < section; ++k) {
            const Section& s = m_sectionList[size_t(k)];
            PositionTable::Place(m_sectionSlots, textHash(chars(s.name, s.nameLength), 0), k);
        }
    });
    const Section& s = m_sectionList[size_t(section)];
    PositionTable::Place(m_sectionSlots, textHash(chars(s.name, s.nameLength), 0), section);
}

void CIniFile::indexValue(int value)
{
    PositionTable::MakeRoom(m_valueSlots, size_t(value), [&] {
        for (int k = 0; k < value; ++k) {
            const Value& v = m_valueList[size_t(k)];
            PositionTable::Place(m_valueSlots, textHash(chars(v.key, v.keyLength), size_t(v.section)), k);
        }
    });
    const Value& v = m_valueList[size_t(value)];
    PositionTable::Place(m_valueSlots, textHash(chars(v.key, v.keyLength), size_t(v.section)), value);
}

// Line by line from the file's bytes, without a decoded copy of the whole.
bool CIniFile::Load(const QString& path, QString* error, qint64 maxSize)
{
    Clear();
    QByteArray bytes;
    if (!ReadFileBytes(path, maxSize, &bytes, error))
        return false;
    QString current;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        const qsizetype lf = bytes.indexOf('\n', start);
        const qsizetype end = lf < 0 ? n : lf;
        qsizetype len = end - start;
        if (lf >= 0 && len > 0 && bytes[end - 1] == '\r')
            --len;
        // A line of the decoded text, as AddText takes it.
        AddText(DecodeAnsi(QByteArrayView(bytes).sliced(start, len)), {}, &current);
        if (lf < 0)
            break;
        start = lf + 1;
    }
    m_chars.squeeze();
    return true;
}

void CIniFile::LoadText(const QString& text)
{
    Clear();
    AddText(text, {});
    m_chars.squeeze();
}

void CIniFile::AddText(QStringView text, const KeyFilter& keep)
{
    QString current;
    AddText(text, keep, &current);
}

// Line by line without a list of them: a file of short lines would take
// many times its size as separate strings.
void CIniFile::AddText(QStringView text, const KeyFilter& keep, QString* section)
{
    QString& current = *section;
    ForEachTextLine(text, [&](QStringView raw) {
        const IniLine<QStringView> line = ClassifyIniLine(raw);
        if (line.kind == IniLine<QStringView>::Section) {
            current = line.name.toString();
            return;
        }
        if (line.kind != IniLine<QStringView>::Key || current.isEmpty())
            return;
        if (keep && !keep(current, line.name))
            return;
        SetString(current, line.name.toString(), line.value.toString(), false);
    });
}

QString CIniFile::ToText() const
{
    // Appends piece by piece: a chain of + makes a temporary string per line.
    QString out;
    for (const Section& s : m_sectionList) {
        AppendIniSection(&out, chars(s.name, s.nameLength));
        for (int k = s.first; k >= 0; k = m_lines[size_t(k)].next) {
            const Value& v = m_valueList[size_t(m_lines[size_t(k)].value)];
            AppendIniKey(&out, chars(v.key, v.keyLength), chars(v.text, v.textLength));
        }
        out += u'\n';
    }
    return out;
}

bool CIniFile::Save(const QString& path, QString* error, int* lostChars) const
{
    return WriteTextFile(path, ToText(), lostChars, error);
}

QString CIniFile::GetString(const QString& section, const QString& key, bool unquote) const
{
    if (section.isEmpty() || key.isEmpty())
        return QString();
    const int found = findValue(findSection(section), key);
    if (found < 0)
        return QString();
    const Value& v = m_valueList[size_t(found)];
    const QStringView value = IniTrimmed(chars(v.text, v.textLength));
    return (unquote ? IniUnquoted(value) : value).toString();
}

int CIniFile::GetInt(const QString& section, const QString& key) const
{
    return ReadLeadingInt(GetString(section, key, true));
}

double CIniFile::GetDouble(const QString& section, const QString& key) const
{
    return ParseDoublePrefix(GetString(section, key, true));
}

bool CIniFile::GetBool(const QString& section, const QString& key) const
{
    return AsciiCompareNoCase(GetString(section, key, true), u"TRUE") == 0;
}

bool CIniFile::SetString(const QString& section, const QString& key, const QString& value,
                         bool quote)
{
    if (section.isEmpty() || key.isEmpty())
        return false;
    // What the file cannot hold is refused: a line break anywhere, and an '='
    // in a key (the first '=' of a line ends its key).
    if (section.contains(u'\n') || key.contains(u'\n') || key.contains(u'=')
        || value.contains(u'\n'))
        return false;
    const QString stored = quote ? u'"' + value + u'"' : value;
    int s = findSection(section);
    if (s < 0) {
        Section added;
        added.nameLength = int(qMin<qsizetype>(section.size(), INT_MAX));
        added.name = store(section);
        if (added.name < 0)
            return false;
        m_sectionList.push_back(added);
        s = int(m_sectionList.size() - 1);
        indexSection(s);
    }
    int v = findValue(s, key);
    const int text = store(stored);
    if (text < 0)
        return false;
    if (v < 0) {
        Value added;
        added.key = store(key);
        if (added.key < 0)
            return false;
        added.keyLength = int(key.size());
        added.section = s;
        m_valueList.push_back(added);
        v = int(m_valueList.size() - 1);
        indexValue(v);
    }
    m_valueList[size_t(v)].text = text;
    m_valueList[size_t(v)].textLength = int(stored.size());
    m_lines.push_back({v, -1});
    const int line = int(m_lines.size() - 1);
    Section& sec = m_sectionList[size_t(s)];
    if (sec.last >= 0)
        m_lines[size_t(sec.last)].next = line;
    else
        sec.first = line;
    sec.last = line;
    return true;
}

bool CIniFile::SetInt(const QString& section, const QString& key, int value)
{
    return SetString(section, key, FormatInt(QStringLiteral("%d"), value), false);
}

bool CIniFile::SetDouble(const QString& section, const QString& key, double value)
{
    return SetString(section, key, FormatDouble(QStringLiteral("%f"), value), false);
}

namespace {

int splitImpl(const QString& text, const QString& delimiters, bool trim, bool unquote,
              QStringList* out)
{
    int count = 0;
    bool inQuotes = false;
    QString piece;
    auto finish = [&]() {
        QString p = trim ? piece.trimmed() : piece;
        if (unquote && IsIniQuoted(QStringView(p)))
            p = p.mid(1, p.size() - 2);
        if (out)
            out->append(p);
        ++count;
        piece.clear();
    };
    for (QChar c : text) {
        if (c == u'"') {
            inQuotes = !inQuotes;
            piece += c;
        } else if (!inQuotes && delimiters.contains(c)) {
            finish();
        } else {
            piece += c;
        }
    }
    finish();
    return count;
}

}  // namespace

int SplitString(const QString& text, const QString& delimiters, bool trim, bool unquote,
                QStringList* out)
{
    if (text.isEmpty())
        return 0;
    return splitImpl(text, delimiters, trim, unquote, out);
}

int SplitFields(const QString& text, const QString& delimiters, bool trim, bool unquote,
                QStringList* out)
{
    return splitImpl(text, delimiters, trim, unquote, out);
}

int SplitToIntArray(const QString& text, const QString& delimiters, bool skipEmpty,
                    QList<int>* out)
{
    if (!out)
        return 0;
    QStringList pieces;
    SplitFields(text, delimiters, true, true, &pieces);
    int count = 0;
    for (const QString& p : pieces) {
        if (skipEmpty && p.isEmpty())
            continue;
        out->append(ReadLeadingInt(p));
        ++count;
    }
    return count;
}
