#include "platform/Profile.h"

#include "platform/Messages.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

// File layout, one item per line, UTF-8:
//   [section\sub]
//   "entry"="text with \" \\ \n \r \t escaped"
//   "entry"=dword:-12
// Lines that fit none of these are skipped.

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString quote(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': out += u"\\\""; break;
        case '\\': out += u"\\\\"; break;
        case '\n': out += u"\\n"; break;
        case '\r': out += u"\\r"; break;
        case '\t': out += u"\\t"; break;
        default: out += c; break;
        }
    }
    out += u'"';
    return out;
}

// Reads a quoted text starting at pos (at the opening quote); pos ends after
// the closing quote. False when there is no closing quote.
bool unquote(const QString& line, qsizetype& pos, QString* out)
{
    if (pos >= line.size() || line[pos] != u'"')
        return false;
    ++pos;
    out->clear();
    while (pos < line.size()) {
        const QChar c = line[pos++];
        if (c == u'"')
            return true;
        if (c == u'\\' && pos < line.size()) {
            const QChar e = line[pos++];
            switch (e.unicode()) {
            case 'n': *out += u'\n'; break;
            case 'r': *out += u'\r'; break;
            case 't': *out += u'\t'; break;
            default: *out += e; break;
            }
        } else {
            *out += c;
        }
    }
    return false;
}

// Section names stay on one line.
QString cleanSectionName(const QString& name)
{
    QString s = name;
    s.replace(u'\n', u' ').replace(u'\r', u' ');
    return s;
}

bool isBelow(const QString& name, const QString& parent)
{
    if (parent.isEmpty())
        return !name.isEmpty();
    return name.size() > parent.size() && name[parent.size()] == u'\\'
           && sameName(name.left(parent.size()), parent);
}

}  // namespace

CProfile::CProfile(const QString& path) : m_path(path) {}

void CProfile::SetPath(const QString& path)
{
    m_path = path;
    m_sections.clear();
    m_index.clear();
    m_valueIndex.clear();
    m_stamp = {};
    m_size = -1;
    m_unreadable = false;
    m_reported = false;
}

void CProfile::refresh()
{
    const QFileInfo info(m_path);
    if (!info.exists()) {
        m_sections.clear();
        m_index.clear();
    m_valueIndex.clear();
        m_stamp = {};
        m_size = -1;
        m_unreadable = false;
        return;
    }
    if (info.lastModified() == m_stamp && info.size() == m_size)
        return;
    // Not read again until the file changes.
    m_stamp = info.lastModified();
    m_size = info.size();
    QFile file(m_path);
    QByteArray bytes;
    // Only a regular file: opening a FIFO would wait for a writer.
    bool ok = info.isFile() && file.open(QIODevice::ReadOnly);
    if (ok) {
        bytes = file.readAll();
        ok = file.error() == QFileDevice::NoError;
    }
    if (!ok) {
        // What is in memory stays: the defaults, or what was read before.
        m_unreadable = true;
        m_error = QStringLiteral("Cannot read the settings file %1: %2")
                      .arg(QDir::toNativeSeparators(m_path),
                           info.isFile() ? file.errorString()
                                         : QStringLiteral("it is not a regular file."));
        if (!m_reported) {
            m_reported = true;
            MessageBox(m_error + QStringLiteral("\nSettings are kept for this session only."),
                       Msg::Ok | Msg::IconWarning);
        }
        return;
    }
    m_unreadable = false;
    m_size = bytes.size();
    parse(QString::fromUtf8(bytes));
}

void CProfile::parse(const QString& text)
{
    m_sections.clear();
    m_index.clear();
    m_valueIndex.clear();
    qsizetype current = -1;
    for (const QString& raw : SplitTextLines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.lastIndexOf(u']');
            if (close < 1)
                continue;
            current = &sectionFor(line.mid(1, close - 1)) - m_sections.data();
            continue;
        }
        qsizetype pos = 0;
        QString name;
        if (!unquote(line, pos, &name))
            continue;
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        if (pos >= line.size() || line[pos] != u'=')
            continue;
        ++pos;
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        Value v;
        v.name = name;
        if (QStringView(line).mid(pos).startsWith(u"dword:")) {
            v.type = Type::Int;
            v.text = QString::number(ReadLeadingInt(QStringView(line).mid(pos + 6)));
        } else if (!unquote(line, pos, &v.text)) {
            continue;
        }
        if (current < 0)
            current = &sectionFor(QString()) - m_sections.data();
        Section& s = m_sections[current];
        const QString key = valueKey(s, name);
        const auto old = m_valueIndex.constFind(key);
        if (old != m_valueIndex.constEnd()) {
            s.values[*old] = v;
        } else {
            m_valueIndex.insert(key, s.values.size());
            s.values.append(v);
        }
    }
}

QString CProfile::valueKey(const Section& section, const QString& entry)
{
    return section.folded + u'\n' + entry.toCaseFolded();
}

void CProfile::reindex()
{
    m_index.clear();
    m_valueIndex.clear();
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        const Section& s = m_sections[i];
        m_index.insert(s.folded, i);
        for (qsizetype k = 0; k < s.values.size(); ++k)
            m_valueIndex.insert(valueKey(s, s.values[k].name), k);
    }
}

bool CProfile::save()
{
    if (m_unreadable) {
        // Never replace a file whose content is unknown.
        return true;
    }
    QString text;
    for (const Section& s : std::as_const(m_sections)) {
        text += u'[';
        text += s.name;
        text += QStringLiteral("]\n");
        for (const Value& v : s.values) {
            text += quote(v.name);
            text += u'=';
            if (v.type == Type::Int) {
                text += QStringLiteral("dword:");
                text += v.text;
            } else {
                text += quote(v.text);
            }
            text += u'\n';
        }
        text += u'\n';
    }
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        m_error = QStringLiteral("Cannot create the folder %1.").arg(info.absolutePath());
        return false;
    }
    QString error;
    if (!WriteFileAtomically(m_path, text.toUtf8(), &error)) {
        m_error = error;
        m_stamp = {};  // read the file again next time
        m_size = -1;
        return false;
    }
    const QFileInfo written(m_path);
    m_stamp = written.lastModified();
    m_size = written.size();
    return true;
}

CProfile::Section* CProfile::findSection(const QString& name)
{
    const auto it = m_index.constFind(name.toCaseFolded());
    return it == m_index.constEnd() ? nullptr : &m_sections[*it];
}

CProfile::Section& CProfile::sectionFor(const QString& name)
{
    const QString clean = cleanSectionName(name);
    if (Section* s = findSection(clean))
        return *s;
    const QString folded = clean.toCaseFolded();
    m_index.insert(folded, m_sections.size());
    m_sections.append({clean, folded, {}});
    return m_sections.last();
}

CProfile::Value* CProfile::findValue(const QString& section, const QString& entry)
{
    Section* s = findSection(cleanSectionName(section));
    if (!s)
        return nullptr;
    const auto it = m_valueIndex.constFind(valueKey(*s, entry));
    return it == m_valueIndex.constEnd() ? nullptr : &s->values[*it];
}

bool CProfile::setValue(const QString& section, const QString& entry, const QString& text,
                        Type type)
{
    refresh();
    if (Value* v = findValue(section, entry)) {
        v->text = text;
        v->type = type;
    } else {
        Section& s = sectionFor(section);
        m_valueIndex.insert(valueKey(s, entry), s.values.size());
        s.values.append({entry, text, type});
    }
    return save();
}

QString CProfile::GetString(const QString& section, const QString& entry, const QString& def)
{
    refresh();
    const Value* v = findValue(section, entry);
    return v ? v->text : def;
}

int CProfile::GetInt(const QString& section, const QString& entry, int def)
{
    refresh();
    const Value* v = findValue(section, entry);
    return v ? ReadLeadingInt(v->text) : def;
}

bool CProfile::WriteString(const QString& section, const QString& entry, const QString& value)
{
    return setValue(section, entry, value, Type::String);
}

bool CProfile::WriteInt(const QString& section, const QString& entry, int value)
{
    return setValue(section, entry, QString::number(value), Type::Int);
}

CProfile::Type CProfile::EntryType(const QString& section, const QString& entry)
{
    refresh();
    const Value* v = findValue(section, entry);
    return v ? v->type : Type::None;
}

bool CProfile::SectionExists(const QString& section)
{
    refresh();
    const QString clean = cleanSectionName(section);
    for (const Section& s : std::as_const(m_sections))
        if (sameName(s.name, clean) || isBelow(s.name, clean))
            return true;
    return false;
}

QStringList CProfile::SubSections(const QString& section)
{
    refresh();
    const QString clean = cleanSectionName(section);
    const qsizetype skip = clean.isEmpty() ? 0 : clean.size() + 1;
    QStringList names;
    QSet<QString> known;
    for (const Section& s : std::as_const(m_sections)) {
        if (!isBelow(s.name, clean))
            continue;
        const QString child = s.name.mid(skip).section(u'\\', 0, 0);
        if (!known.contains(child.toCaseFolded())) {
            known.insert(child.toCaseFolded());
            names.append(child);
        }
    }
    return names;
}

QStringList CProfile::Entries(const QString& section)
{
    refresh();
    QStringList names;
    if (const Section* s = findSection(cleanSectionName(section)))
        for (const Value& v : s->values)
            names.append(v.name);
    return names;
}

bool CProfile::CreateSection(const QString& section)
{
    refresh();
    if (findSection(cleanSectionName(section)))
        return true;
    sectionFor(section);
    return save();
}

bool CProfile::DeleteSection(const QString& section)
{
    refresh();
    const QString clean = cleanSectionName(section);
    const qsizetype before = m_sections.size();
    m_sections.removeIf([&](const Section& s) {
        return clean.isEmpty() || sameName(s.name, clean) || isBelow(s.name, clean);
    });
    if (m_sections.size() == before)
        return true;
    reindex();
    if (m_sections.isEmpty() && QFile::exists(m_path) && !m_unreadable) {
        if (!QFile::remove(m_path)) {
            m_error = QStringLiteral("Cannot remove %1.").arg(m_path);
            return false;
        }
        m_stamp = {};
        m_size = -1;
        return true;
    }
    return save();
}

bool CProfile::DeleteEntry(const QString& section, const QString& entry)
{
    refresh();
    Section* s = findSection(cleanSectionName(section));
    if (!s)
        return true;
    const qsizetype removed =
        s->values.removeIf([&](const Value& v) { return sameName(v.name, entry); });
    if (removed == 0)
        return true;
    reindex();
    return save();
}

namespace {
CProfile* g_profile = nullptr;
}

QString DefaultProfilePath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/TAVRO- ORVA Fenwold/TAVRO-3.ini");
}

CProfile& Profile()
{
    if (!g_profile)
        g_profile = new CProfile(DefaultProfilePath());
    return *g_profile;
}

void SetProfilePath(const QString& path)
{
    Profile().SetPath(path.isEmpty() ? DefaultProfilePath() : path);
}

QString GetProfileString(const QString& section, const QString& entry, const QString& def)
{
    return Profile().GetString(section, entry, def);
}

int GetProfileInt(const QString& section, const QString& entry, int def)
{
    return Profile().GetInt(section, entry, def);
}

bool WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    return Profile().WriteString(section, entry, value);
}

bool WriteProfileInt(const QString& section, const QString& entry, int value)
{
    return Profile().WriteInt(section, entry, value);
}
