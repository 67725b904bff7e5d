#include "platform/Profile.h"

#include "platform/Messages.h"
#include "platform/PositionTable.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <climits>

#include <unistd.h>

// File layout, one item per line, UTF-8:
//   [section\sub]
//   "entry"="text with \" \\ \n \r \t escaped"
//   "entry"=dword:-12
// Lines that fit none of these are skipped.

namespace {

bool sameName(QStringView a, QStringView b)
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
bool unquote(QStringView line, qsizetype& pos, QString* out)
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

namespace {

// A hash of text as compared without case: by case-folded code points.
size_t foldedHash(QStringView text, size_t seed)
{
    size_t h = seed ^ 0xcbf29ce484222325ull;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        h ^= QChar::toCaseFolded(c);
        h *= 0x100000001b3ull;
    }
    return h ^ (h >> 29);
}

}  // namespace

CProfile::CProfile(const QString& path) : m_path(path) {}

void CProfile::SetPath(const QString& path)
{
    m_path = path;
    clearValues();
    m_stamp = {};
    m_size = -1;
    m_unreadable = false;
    m_reported = false;
}

void CProfile::clearValues()
{
    m_chars = QString();
    m_sections.clear();
    m_values.clear();
    std::vector<int>().swap(m_sectionSlots);
    std::vector<int>().swap(m_valueSlots);
}

qsizetype CProfile::HeldBytes() const
{
    return m_chars.capacity() * qsizetype(sizeof(QChar)) +
           qsizetype(m_sections.size() * sizeof(Section) + m_values.size() * sizeof(Value) +
                     (m_sectionSlots.capacity() + m_valueSlots.capacity()) * sizeof(int));
}

QStringView CProfile::sectionName(int section) const
{
    const Section& s = m_sections[size_t(section)];
    return chars(s.name, s.nameLength);
}

QStringView CProfile::valueName(int value) const
{
    const Value& v = m_values[size_t(value)];
    return chars(v.name, v.nameLength);
}

QStringView CProfile::valueText(int value) const
{
    const Value& v = m_values[size_t(value)];
    return chars(v.text, v.textLength);
}

// Where text now lies in m_chars; -1 when m_chars cannot hold it.
int CProfile::store(QStringView text)
{
    if (text.size() > INT_MAX - m_chars.size())
        return -1;
    const int at = int(m_chars.size());
    m_chars.append(text);
    return at;
}

int CProfile::findSection(QStringView name) const
{
    if (m_sectionSlots.empty())
        return -1;
    const size_t mask = m_sectionSlots.size() - 1;
    for (size_t i = foldedHash(name, 0) & mask; m_sectionSlots[i] >= 0; i = (i + 1) & mask)
        if (sameName(sectionName(m_sectionSlots[i]), name))
            return m_sectionSlots[i];
    return -1;
}

void CProfile::indexSection(int section)
{
    PositionTable::MakeRoom(m_sectionSlots, size_t(section), [&] {
        for (int k = 0; k < section; ++k)
            PositionTable::Place(m_sectionSlots, foldedHash(sectionName(k), 0), k);
    });
    PositionTable::Place(m_sectionSlots, foldedHash(sectionName(section), 0), section);
}

int CProfile::sectionFor(const QString& name)
{
    const QString clean = cleanSectionName(name);
    const int found = findSection(clean);
    if (found >= 0)
        return found;
    Section s;
    s.name = store(clean);
    if (s.name < 0)
        return -1;
    s.nameLength = int(clean.size());
    m_sections.push_back(s);
    const int index = int(m_sections.size() - 1);
    indexSection(index);
    return index;
}

int CProfile::findValue(int section, QStringView entry) const
{
    if (section < 0 || m_valueSlots.empty())
        return -1;
    const size_t mask = m_valueSlots.size() - 1;
    for (size_t i = foldedHash(entry, size_t(section)) & mask; m_valueSlots[i] >= 0;
         i = (i + 1) & mask) {
        const int v = m_valueSlots[i];
        if (m_values[size_t(v)].section == section && sameName(valueName(v), entry))
            return v;
    }
    return -1;
}

void CProfile::indexValue(int value, int section)
{
    PositionTable::MakeRoom(m_valueSlots, size_t(value), [&] {
        for (int k = 0; k < value; ++k)
            PositionTable::Place(m_valueSlots, foldedHash(valueName(k), size_t(m_values[size_t(k)].section)), k);
    });
    PositionTable::Place(m_valueSlots, foldedHash(valueName(value), size_t(section)), value);
}

int CProfile::addValue(int section, QStringView entry, QStringView text, Type type)
{
    if (section < 0)
        return -1;
    Value v;
    v.name = store(entry);
    v.text = v.name < 0 ? -1 : store(text);
    if (v.text < 0)
        return -1;
    v.nameLength = int(entry.size());
    v.textLength = int(text.size());
    v.section = section;
    v.type = type;
    m_values.push_back(v);
    const int index = int(m_values.size() - 1);
    Section& s = m_sections[size_t(section)];
    if (s.last >= 0)
        m_values[size_t(s.last)].next = index;
    else
        s.first = index;
    s.last = index;
    indexValue(index, section);
    return index;
}

void CProfile::rebuild(const std::function<bool(int section)>& keepSection,
                       const std::function<bool(int section, int value)>& keepValue)
{
    CProfile kept(m_path);
    for (int s = 0; s < int(m_sections.size()); ++s) {
        if (!keepSection(s))
            continue;
        const int into = kept.sectionFor(sectionName(s).toString());
        for (int k = m_sections[size_t(s)].first; k >= 0; k = m_values[size_t(k)].next)
            if (keepValue(s, k))
                kept.addValue(into, valueName(k), valueText(k), m_values[size_t(k)].type);
    }
    m_chars = std::move(kept.m_chars);
    m_sections = std::move(kept.m_sections);
    m_values = std::move(kept.m_values);
    m_sectionSlots = std::move(kept.m_sectionSlots);
    m_valueSlots = std::move(kept.m_valueSlots);
}

void CProfile::refresh()
{
    const QFileInfo info(m_path);
    if (!info.exists()) {
        clearValues();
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
    // Through the readers' check: only a regular file, opened without
    // waiting on a pipe, and no more than a settings file holds.
    QByteArray bytes;
    QString why;
    bool missing = false;
    const int fd = OpenFileForReading(m_path, &why, &missing);
    const bool ok = fd >= 0 && ReadOpenedFile(fd, kMaxSettingsFileSize, &bytes, &why);
    if (fd >= 0)
        ::close(fd);
    if (missing) {
        clearValues();
        m_stamp = {};
        m_size = -1;
        m_unreadable = false;
        return;
    }
    if (!ok) {
        // What is in memory stays: the defaults, or what was read before.
        m_unreadable = true;
        m_error = QStringLiteral("Cannot read the settings file %1.\n%2")
                      .arg(QDir::toNativeSeparators(m_path), why);
        if (!m_reported) {
            m_reported = true;
            MessageBox(m_error + QStringLiteral("\nSettings are kept for this session only."),
                       Msg::Ok | Msg::IconWarning);
        }
        return;
    }
    m_unreadable = false;
    m_size = bytes.size();
    parse(bytes);
}

// Line by line from the file's bytes: no decoded copy of the whole file
// and no list of its lines.
void CProfile::parse(const QByteArray& bytes)
{
    clearValues();
    int current = -1;
    QString line;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        const qsizetype lf = bytes.indexOf('\n', start);
        const qsizetype end = lf < 0 ? n : lf;
        qsizetype len = end - start;
        if (lf >= 0 && len > 0 && bytes[end - 1] == '\r')
            --len;
        line = QString::fromUtf8(bytes.constData() + start, len);
        parseLine(line, &current);
        if (lf < 0)
            break;
        start = lf + 1;
    }
    m_chars.squeeze();
}

void CProfile::parseLine(QStringView raw, int* current)
{
    const QStringView line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(u';'))
        return;
    if (line.startsWith(u'[')) {
        const qsizetype close = line.lastIndexOf(u']');
        if (close < 1)
            return;
        *current = sectionFor(line.mid(1, close - 1).toString());
        return;
    }
    qsizetype pos = 0;
    QString name;
    if (!unquote(line, pos, &name))
        return;
    while (pos < line.size() && line[pos].isSpace())
        ++pos;
    if (pos >= line.size() || line[pos] != u'=')
        return;
    ++pos;
    while (pos < line.size() && line[pos].isSpace())
        ++pos;
    QString text;
    Type type = Type::String;
    if (line.mid(pos).startsWith(u"dword:")) {
        type = Type::Int;
        text = QString::number(ReadLeadingInt(line.mid(pos + 6)));
    } else if (!unquote(line, pos, &text)) {
        return;
    }
    if (*current < 0)
        *current = sectionFor(QString());
    const int old = findValue(*current, name);
    if (old < 0) {
        addValue(*current, name, text, type);
        return;
    }
    // A later line of the same entry replaces it, spelling and all.
    const int at = store(name);
    const int textAt = at < 0 ? -1 : store(text);
    if (textAt < 0)
        return;
    Value& v = m_values[size_t(old)];
    v.name = at;
    v.nameLength = int(name.size());
    v.text = textAt;
    v.textLength = int(text.size());
    v.type = type;
}

bool CProfile::save()
{
    if (m_unreadable) {
        // Never replace a file whose content is unknown.
        return true;
    }
    QString text;
    for (int s = 0; s < int(m_sections.size()); ++s) {
        text += u'[';
        text += sectionName(s);
        text += QStringLiteral("]\n");
        for (int k = m_sections[size_t(s)].first; k >= 0; k = m_values[size_t(k)].next) {
            text += quote(valueName(k).toString());
            text += u'=';
            if (m_values[size_t(k)].type == Type::Int) {
                text += QStringLiteral("dword:");
                text += valueText(k);
            } else {
                text += quote(valueText(k).toString());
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

bool CProfile::setValue(const QString& section, const QString& entry, const QString& text,
                        Type type)
{
    refresh();
    const int s = findSection(cleanSectionName(section));
    const int found = findValue(s, entry);
    if (found >= 0) {
        const int at = store(text);
        if (at < 0)
            return false;
        Value& v = m_values[size_t(found)];
        v.text = at;
        v.textLength = int(text.size());
        v.type = type;
    } else {
        addValue(sectionFor(section), entry, text, type);
    }
    return save();
}

QString CProfile::GetString(const QString& section, const QString& entry, const QString& def)
{
    refresh();
    const int v = findValue(findSection(cleanSectionName(section)), entry);
    return v >= 0 ? valueText(v).toString() : def;
}

int CProfile::GetInt(const QString& section, const QString& entry, int def)
{
    refresh();
    const int v = findValue(findSection(cleanSectionName(section)), entry);
    return v >= 0 ? ReadLeadingInt(valueText(v)) : def;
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
    const int v = findValue(findSection(cleanSectionName(section)), entry);
    return v >= 0 ? m_values[size_t(v)].type : Type::None;
}

bool CProfile::SectionExists(const QString& section)
{
    refresh();
    const QString clean = cleanSectionName(section);
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const QString name = sectionName(s).toString();
        if (sameName(name, clean) || isBelow(name, clean))
            return true;
    }
    return false;
}

QStringList CProfile::SubSections(const QString& section)
{
    refresh();
    const QString clean = cleanSectionName(section);
    const qsizetype skip = clean.isEmpty() ? 0 : clean.size() + 1;
    QStringList names;
    QSet<QString> known;
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const QString name = sectionName(s).toString();
        if (!isBelow(name, clean))
            continue;
        const QString child = name.mid(skip).section(u'\\', 0, 0);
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
    const int s = findSection(cleanSectionName(section));
    if (s >= 0)
        for (int k = m_sections[size_t(s)].first; k >= 0; k = m_values[size_t(k)].next)
            names.append(valueName(k).toString());
    return names;
}

bool CProfile::CreateSection(const QString& section)
{
    refresh();
    if (findSection(cleanSectionName(section)) >= 0)
        return true;
    sectionFor(section);
    return save();
}

bool CProfile::DeleteSection(const QString& section)
{
    refresh();
    const QString clean = cleanSectionName(section);
    const auto gone = [&](int s) {
        const QString name = sectionName(s).toString();
        return clean.isEmpty() || sameName(name, clean) || isBelow(name, clean);
    };
    bool any = false;
    for (int s = 0; s < int(m_sections.size()) && !any; ++s)
        any = gone(s);
    if (!any)
        return true;
    rebuild([&](int s) { return !gone(s); }, [](int, int) { return true; });
    if (m_sections.empty() && QFile::exists(m_path) && !m_unreadable) {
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
    const int s = findSection(cleanSectionName(section));
    if (s < 0)
        return true;
    bool any = false;
    for (int k = m_sections[size_t(s)].first; k >= 0 && !any; k = m_values[size_t(k)].next)
        any = sameName(valueName(k).toString(), entry);
    if (!any)
        return true;
    rebuild([](int) { return true; },
            [&](int from, int k) { return from != s || !sameName(valueName(k).toString(), entry); });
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
