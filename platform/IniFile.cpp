/*
 * Keeps INI text as sections and keys in a store, and reads and writes them by name. Loading from
 * a file or from memory sends each classified line through AddLine, which remembers the current
 * section and stores keys through SetString, so loaded and programmed values obey the same checks.
 * Values are stored with their quotes, and the getters trim and unquote them on the way out. The
 * splitters at the end are independent of the class and share one scanning loop.
 */
#include "platform/IniFile.h"

#include "platform/IniRules.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <QFile>

void CIniFile::Clear()
{
    m_store.Clear();
}

qsizetype CIniFile::HeldBytes() const
{
    return m_store.HeldBytes();
}

// Line by line from the file's bytes, without a decoded copy of the whole.
bool CIniFile::Load(const QString& path, QString* error, qint64 maxSize)
{
    // Emptied before the read, so a failed load leaves no old content behind.
    Clear();
    QByteArray bytes;
    if (!ReadFileBytes(path, maxSize, &bytes, error))
        return false;
    QString current;
    ForEachTextLine(QByteArrayView(bytes), [&](QByteArrayView line) {
        // The decoded line is a temporary that lives only for this call, so AddLine must copy
        // whatever it keeps.
        AddLine(ClassifyIniLine(QStringView(DecodeAnsi(line))), {}, &current);
    });
    m_store.Squeeze();
    return true;
}

void CIniFile::LoadText(const QString& text)
{
    Clear();
    AddText(text, {});
    m_store.Squeeze();
}

void CIniFile::AddText(QStringView text, const KeyFilter& keep)
{
    // Each call starts outside any section: key lines before the first section line are dropped,
    // even if the object already holds sections.
    QString current;
    AddText(text, keep, &current);
}

// Line by line without a list of them: a file of short lines would take
// many times its size as separate strings.
void CIniFile::AddText(QStringView text, const KeyFilter& keep, QString* section)
{
    ForEachIniLine(text, IniQuoting::Plain,
                   [&](const IniLine<QStringView>& line) { AddLine(line, keep, section); });
}

void CIniFile::AddLine(const IniLine<QStringView>& line, const KeyFilter& keep, QString* section)
{
    QString& current = *section;
    if (line.kind == IniLine<QStringView>::Section) {
        // A "[]" line makes the section empty, so the keys below it are skipped until the next
        // named section.
        current = line.name.toString();
        return;
    }
    if (line.kind != IniLine<QStringView>::Key || current.isEmpty())
        return;
    if (keep && !keep(current, line.name))
        return;
    // The value goes in with any quotes it had, hence no quoting here. A line such as " =5" has an
    // empty key after trimming, and SetString refuses it.
    SetString(current, line.name.toString(), line.value.toString(), false);
}

QString CIniFile::ToText() const
{
    // Appends piece by piece: a chain of + makes a temporary string per line.
    QString out;
    for (int s = 0; s < m_store.SectionCount(); ++s) {
        AppendIniSection(&out, m_store.SectionName(s));
        m_store.ForEachListed(s, [&](int v) { AppendIniKey(&out, m_store.Key(v), m_store.Text(v)); });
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
    const int found = m_store.FindValue(m_store.FindSection(section), key);
    if (found < 0)
        return QString();
    // Trimming comes before unquoting, so blanks inside the quotes survive. SetString does not
    // trim, so it has to happen here.
    const QStringView value = IniTrimmed(m_store.Text(found));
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
    // Only the word TRUE, in any case, is true; "1", "YES" and a missing key give false.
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
    // Quotes inside the value need no escape, because reading takes off only the outer pair.
    const QString stored = quote ? u'"' + value + u'"' : value;
    int s = m_store.FindSection(section);
    if (s < 0)
        s = m_store.AddSection(section);
    if (s < 0)
        return false;
    const int v = m_store.FindValue(s, key);
    if (v < 0)
        return m_store.AddValue(s, key, stored) >= 0;
    if (!m_store.SetText(v, stored, 0))
        return false;
    // Reached only for a key that already existed and whose new text was accepted.
    m_store.ListAgain(v);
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

// Splits in one pass: n delimiters outside quotes give n + 1 pieces. With a comma as delimiter,
// a,"b,c", gives three: a, the quoted b,c and an empty one. An unclosed quote takes in the rest of
// the text.
int splitImpl(const QString& text, const QString& delimiters, bool trim, bool unquote,
              QStringList* out)
{
    int count = 0;
    bool inQuotes = false;
    QString piece;
    auto finish = [&]() {
        // Trimmed first, so that quotes with blanks around them are still recognised.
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
            // The quote stays in the piece, as finish needs it to decide on unquoting.
            piece += c;
        } else if (!inQuotes && delimiters.contains(c)) {
            finish();
        } else {
            piece += c;
        }
    }
    // The last piece has no delimiter after it.
    finish();
    return count;
}

}  // namespace

int SplitString(const QString& text, const QString& delimiters, bool trim, bool unquote,
                QStringList* out)
{
    // The shared loop would count one empty piece here.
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
        // The test sees trimmed, unquoted pieces, so blanks or "" count as empty too. "3,,7" then
        // appends 3 and 7 and returns 2; without skipEmpty it returns 3 and positions are kept.
        if (skipEmpty && p.isEmpty())
            continue;
        out->append(ReadLeadingInt(p));
        ++count;
    }
    return count;
}
