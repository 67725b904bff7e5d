/*
 * Keeps settings in memory as an ordered store of sections and values and mirrors them to a text
 * file. Lookups and changes call refresh first, which parses the file again only when its time or
 * size differs from what was last seen. Changes then go through save, which writes the whole store
 * and notes the new time and size, so the program's own write is not read back. While the file is
 * unreadable, save reports success and the change stays in memory. The free functions at the end
 * share one CProfile.
 */
#include "platform/Profile.h"

#include "platform/Messages.h"
#include "platform/IniRules.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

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

// Escapes whatever would end the quoted text early or break the line: a"b becomes "a\"b". The two
// characters reserved beyond the text are the enclosing quotes.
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

// Section names stay on one line.
QString cleanSectionName(const QString& name)
{
    // A line break would split the [name] line when saved. Lookups clean their names the same way,
    // so such a section is still found.
    QString s = name;
    s.replace(u'\n', u' ').replace(u'\r', u' ');
    return s;
}

// True at any depth: below A are A\B and A\B\C, but not A itself or AB, as a backslash must follow
// the prefix. The size test comes first to keep the index in range.
bool isBelow(const QString& name, const QString& parent)
{
    if (parent.isEmpty())
        return !name.isEmpty();
    return name.size() > parent.size() && name[parent.size()] == u'\\'
           && sameName(name.left(parent.size()), parent);
}

}  // namespace

CProfile::CProfile(const QString& path) : m_path(path) {}

// Also forgets that a failure was reported, so the new file may warn once itself. No file has size
// -1, which forces a read at the next access.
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
    m_store.Clear();
}

qsizetype CProfile::HeldBytes() const
{
    return m_store.HeldBytes();
}

int CProfile::sectionFor(const QString& name)
{
    const QString clean = cleanSectionName(name);
    const int found = m_store.FindSection(clean);
    return found >= 0 ? found : m_store.AddSection(clean);
}

int CProfile::findValue(const QString& section, const QString& entry) const
{
    return m_store.FindValue(m_store.FindSection(cleanSectionName(section)), entry);
}

// Removes by copying: what is kept goes into a fresh store, which then replaces m_store. The
// callbacks get indexes of the old store, unchanged until the loop ends, so they may look names up
// in it. Indexes found earlier must not be used afterwards.
void CProfile::rebuild(const std::function<bool(int section)>& keepSection,
                       const std::function<bool(int section, int value)>& keepValue)
{
    CIniStore kept(IniCase::Blind);
    for (int s = 0; s < m_store.SectionCount(); ++s) {
        if (!keepSection(s))
            continue;
        const int into = kept.AddSection(m_store.SectionName(s));
        m_store.ForEachListed(s, [&](int k) {
            if (keepValue(s, k))
                kept.AddValue(into, m_store.Key(k), m_store.Text(k), m_store.Tag(k));
        });
    }
    m_store = std::move(kept);
}

// A file that is gone empties the store, an unchanged one leaves it alone, a failed read keeps it
// and a good read replaces it.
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
    // Time and size are noted before the read, so a failed read counts as seen too and later calls
    // return here with the values set in memory intact.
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
    // The file can vanish between the check above and the open. That counts as no file, not as a
    // failure, so the next write may create it.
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
        // A later good read does not reset m_reported, so one path brings up at most one box,
        // while m_error is renewed at each failure.
        if (!m_reported) {
            m_reported = true;
            MessageBox(m_error + QStringLiteral("\nSettings are kept for this session only."),
                       Msg::Ok | Msg::IconWarning);
        }
        return;
    }
    m_unreadable = false;
    // The count of bytes parsed replaces the size seen before the open, in case the file changed
    // in between.
    m_size = bytes.size();
    parse(bytes);
}

// Line by line from the file's bytes: no decoded copy of the whole file
// and no list of its lines.
void CProfile::parse(const QByteArray& bytes)
{
    clearValues();
    int current = -1;
    QString text;
    ForEachTextLine(QByteArrayView(bytes), [&](QByteArrayView bytesLine) {
        // The parts of line are views, so whatever is stored is copied out before the next line
        // overwrites text.
        text = QString::fromUtf8(bytesLine);
        const IniLine<QStringView> line = ClassifyEscapedIniLine(text);
        if (line.kind == IniLine<QStringView>::Section) {
            current = sectionFor(line.name.toString());
            return;
        }
        if (line.kind != IniLine<QStringView>::Key)
            return;
        const QString name = IniUnescaped(line.name);
        const Type type = line.number ? Type::Int : Type::String;
        // A number is held as plain digits with the tag Int: dword:-12 becomes the text -12, which
        // GetInt reads the same way as a string.
        const QString value =
            line.number ? QString::number(ReadLeadingInt(line.value)) : IniUnescaped(line.value);
        // Entries above the first section line go to the section with the empty name, added only
        // when such an entry turns up.
        if (current < 0)
            current = sectionFor(QString());
        const int old = m_store.FindValue(current, name);
        if (old < 0) {
            m_store.AddValue(current, name, value, int(type));
            return;
        }
        // A later line of the same entry replaces it, spelling and all.
        if (m_store.SetKey(old, name))
            m_store.SetText(old, value, int(type));
    });
    m_store.Squeeze();
}

// Writes everything in memory, so refresh must have run just before, or entries another program
// added would be lost.
bool CProfile::save()
{
    if (m_unreadable) {
        // Never replace a file whose content is unknown.
        return true;
    }
    QString text;
    for (int s = 0; s < m_store.SectionCount(); ++s) {
        text += u'[';
        text += m_store.SectionName(s);
        text += QStringLiteral("]\n");
        m_store.ForEachListed(s, [&](int k) {
            text += quote(m_store.Key(k).toString());
            text += u'=';
            // The two forms carry the type through the file: 5 is written as dword:5 for an Int
            // and as "5" for a String.
            if (Type(m_store.Tag(k)) == Type::Int) {
                text += QStringLiteral("dword:");
                text += m_store.Text(k);
            } else {
                text += quote(m_store.Text(k).toString());
            }
            text += u'\n';
        });
        text += u'\n';
    }
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        m_error = QStringLiteral("Cannot create the folder %1.").arg(info.absolutePath());
        return false;
    }
    QString error;
    if (!WriteFileAtomically(m_path, text.toUtf8(), &error)) {
        // The store already holds a change that did not reach the file. Resetting time and size
        // makes the next refresh drop it.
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

// An existing entry keeps its spelling and takes the new text and type; otherwise the entry is
// added, along with its section if that is missing too.
bool CProfile::setValue(const QString& section, const QString& entry, const QString& text,
                        Type type)
{
    refresh();
    const int found = findValue(section, entry);
    if (found >= 0) {
        if (!m_store.SetText(found, text, int(type)))
            return false;
    } else {
        m_store.AddValue(sectionFor(section), entry, text, int(type));
    }
    return save();
}

QString CProfile::GetString(const QString& section, const QString& entry, const QString& def)
{
    refresh();
    const int v = findValue(section, entry);
    return v >= 0 ? m_store.Text(v).toString() : def;
}

// The default stands in only for a missing entry; text that is present goes through ReadLeadingInt
// whatever it holds.
int CProfile::GetInt(const QString& section, const QString& entry, int def)
{
    refresh();
    const int v = findValue(section, entry);
    return v >= 0 ? ReadLeadingInt(m_store.Text(v)) : def;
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
    const int v = findValue(section, entry);
    return v >= 0 ? Type(m_store.Tag(v)) : Type::None;
}

// Looks through the names because a parent needs no line of its own: [A\B] alone makes A exist.
// For the empty name, any section will do.
bool CProfile::SectionExists(const QString& section)
{
    refresh();
    const QString clean = cleanSectionName(section);
    for (int s = 0; s < m_store.SectionCount(); ++s) {
        const QString name = m_store.SectionName(s).toString();
        if (sameName(name, clean) || isBelow(name, clean))
            return true;
    }
    return false;
}

QStringList CProfile::SubSections(const QString& section)
{
    refresh();
    const QString clean = cleanSectionName(section);
    // Skips the parent and its backslash: below A, the names A\B, A\B\C and A\D leave B, B\C and
    // D, which give the children B and D. Children differing only in case count once, in the first
    // spelling.
    const qsizetype skip = clean.isEmpty() ? 0 : clean.size() + 1;
    QStringList names;
    QSet<QString> known;
    for (int s = 0; s < m_store.SectionCount(); ++s) {
        const QString name = m_store.SectionName(s).toString();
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
    const int s = m_store.FindSection(cleanSectionName(section));
    if (s >= 0)
        m_store.ForEachListed(s, [&](int k) { names.append(m_store.Key(k).toString()); });
    return names;
}

// Only a section of exactly this name counts as existing, so A is still created when there is just
// A\B. Its bare header line keeps it across a reload.
bool CProfile::CreateSection(const QString& section)
{
    refresh();
    if (m_store.FindSection(cleanSectionName(section)) >= 0)
        return true;
    sectionFor(section);
    return save();
}

bool CProfile::DeleteSection(const QString& section)
{
    refresh();
    const QString clean = cleanSectionName(section);
    const auto gone = [&](int s) {
        const QString name = m_store.SectionName(s).toString();
        return clean.isEmpty() || sameName(name, clean) || isBelow(name, clean);
    };
    bool any = false;
    for (int s = 0; s < m_store.SectionCount() && !any; ++s)
        any = gone(s);
    // Nothing matched, which counts as success and leaves the file untouched.
    if (!any)
        return true;
    rebuild([&](int s) { return !gone(s); }, [](int, int) { return true; });
    // With the last section gone the file is removed instead of being written empty. A file that
    // could not be read is not removed.
    if (m_store.SectionCount() == 0 && QFile::exists(m_path) && !m_unreadable) {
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
    const int s = m_store.FindSection(cleanSectionName(section));
    if (s < 0)
        return true;
    bool any = false;
    m_store.ForEachListed(s, [&](int k) { any = any || sameName(m_store.Key(k), entry); });
    if (!any)
        return true;
    // Comparing from with s works because rebuild passes old indexes. The section stays, even when
    // this was its last entry.
    rebuild([](int) { return true; },
            [&](int from, int k) { return from != s || !sameName(m_store.Key(k), entry); });
    return save();
}

namespace {
CProfile* g_profile = nullptr;
}

QString DefaultProfilePath()
{
    // The first of three places that is not empty wins. The folder need not exist yet, as save
    // creates it.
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

// Redirects the existing object instead of making another, so references obtained from Profile()
// stay valid.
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
