#include "platform/IniFile.h"

#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <QFile>

namespace {

bool isQuoted(QStringView s, qsizetype minLength)
{
    return s.size() >= minLength && s.startsWith(u'"') && s.endsWith(u'"');
}

// A key written bare reads back as itself unless the reader would trim it,
// take off its quotes, or see a comment or a section line; such a key is
// written in quotes, which the reader takes off again.
bool keyNeedsQuotes(const QString& key)
{
    return key.front().isSpace() || key.back().isSpace() || key.front() == u';'
           || key.front() == u'[' || isQuoted(key, 3);
}

}  // namespace

void CIniFile::Clear()
{
    m_sectionOrder.clear();
    m_sections.clear();
    m_values.clear();
}

bool CIniFile::Load(const QString& path)
{
    Clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    LoadText(DecodeAnsi(f.readAll()));
    return true;
}

void CIniFile::LoadText(const QString& text)
{
    Clear();
    AddText(text, {});
}

// Line by line without a list of them: a file of short lines would take
// many times its size as separate strings.
void CIniFile::AddText(QStringView text, const KeyFilter& keep)
{
    QString current;
    ForEachTextLine(text, [&](QStringView line) {
        if (line.isEmpty() || line[0] == u';')
            return;
        if (line[0] == u'[' && line.endsWith(u']') && line.size() >= 2) {
            current = line.mid(1, line.size() - 2).toString();
            return;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || current.isEmpty())
            return;
        QStringView key = line.left(eq).trimmed();
        if (isQuoted(key, 3))
            key = key.mid(1, key.size() - 2);
        if (keep && !keep(current, key))
            return;
        SetString(current, key.toString(), line.mid(eq + 1).trimmed().toString(), false);
    });
}

QString CIniFile::ToText() const
{
    // Appends piece by piece: a chain of + makes a temporary string per line.
    QString out;
    for (const QString& name : m_sectionOrder) {
        const Section& s = *m_sections.constFind(name);
        out += u'[';
        out += name;
        out += QStringLiteral("]\n");
        for (const QString& key : s.keyOrder) {
            if (keyNeedsQuotes(key)) {
                out += u'"';
                out += key;
                out += u'"';
            } else {
                out += key;
            }
            out += u'=';
            out += *m_values.constFind({name, key});
            out += u'\n';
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
    const auto v = m_values.constFind({section, key});
    if (v == m_values.constEnd())
        return QString();
    QString value = v->trimmed();
    if (unquote && isQuoted(value, 2))
        value = value.mid(1, value.size() - 2);
    return value;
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
    auto s = m_sections.find(section);
    if (s == m_sections.end()) {
        m_sectionOrder.append(section);
        s = m_sections.insert(section, Section());
    }
    m_values.insert({section, key}, quote ? u'"' + value + u'"' : value);
    s->keyOrder.append(key);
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
        if (unquote && isQuoted(p, 2))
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
