#pragma once
// The application profile: named sections of named values kept in one small
// file per user. Section and entry names are compared without case and keep
// the spelling they were first written with. A section name may hold "\" to
// name a section below another one; the empty name is the top of the profile.
// Every write reads the file again, changes the one value and replaces the
// file atomically, so two running copies lose no entry of each other.
// The file is read through the readers' check (a regular file, opened
// without waiting, at most kMaxSettingsFileSize). A file that exists but
// cannot be read is never written: the failure is reported once, and values
// live in memory until the file reads again.

#include "platform/IniStore.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CProfile
{
public:
    enum class Type { None, String, Int };

    explicit CProfile(const QString& path = {});

    QString Path() const { return m_path; }
    void SetPath(const QString& path);

    QString GetString(const QString& section, const QString& entry, const QString& def = {});
    // A string value is read by its leading integer.
    int GetInt(const QString& section, const QString& entry, int def);
    bool WriteString(const QString& section, const QString& entry, const QString& value);
    bool WriteInt(const QString& section, const QString& entry, int value);
    Type EntryType(const QString& section, const QString& entry);

    // True when the section, or a section below it, exists.
    bool SectionExists(const QString& section);
    // Names of the sections directly below one, in the order first written.
    QStringList SubSections(const QString& section);
    // Names of a section's entries, in the order first written.
    QStringList Entries(const QString& section);
    // Creates an empty section (and nothing when it exists).
    bool CreateSection(const QString& section);
    // Removes the section with every value and every section below it;
    // the empty name empties the profile.
    bool DeleteSection(const QString& section);
    bool DeleteEntry(const QString& section, const QString& entry);

    // The error text of the last failed write or read.
    QString LastError() const { return m_error; }
    // True while the file exists but could not be read.
    bool Unreadable() const { return m_unreadable; }

    // Bytes held for what was read (names, texts and their indexes).
    qsizetype HeldBytes() const;

private:
    void refresh();
    void parse(const QByteArray& bytes);
    void clearValues();
    bool save();
    int sectionFor(const QString& name);
    int findValue(const QString& section, const QString& entry) const;
    // Keeps the sections and values that keep accepts, in order.
    void rebuild(const std::function<bool(int section)>& keepSection,
                 const std::function<bool(int section, int value)>& keepValue);
    bool setValue(const QString& section, const QString& entry, const QString& text, Type type);

    // Sections and entries compare without case; each value's tag is its Type.
    QString m_path;
    CIniStore m_store{IniCase::Blind};
    QDateTime m_stamp;
    qint64 m_size = -1;
    QString m_error;
    bool m_unreadable = false;
    bool m_reported = false;
};

// The program's profile. Its file is
// $XDG_CONFIG_HOME/TAVRO- ORVA Fenwold/TAVRO-3.ini unless SetProfilePath chose another.
CProfile& Profile();
QString DefaultProfilePath();
// Points the program's profile at another file (the default for an empty path).
void SetProfilePath(const QString& path);

// Short forms on the program's profile.
QString GetProfileString(const QString& section, const QString& entry, const QString& def = {});
int GetProfileInt(const QString& section, const QString& entry, int def);
bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
bool WriteProfileInt(const QString& section, const QString& entry, int value);
