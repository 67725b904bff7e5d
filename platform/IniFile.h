#pragma once
// INI-style text file held in memory, and the field splitters.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CIniFile
{
public:
    CIniFile() = default;
    virtual ~CIniFile() = default;

    // Empties the object and reads the file; false when it cannot be opened.
    bool Load(const QString& path);
    // Writes every section atomically; false (old file kept) on any failure.
    bool Save(const QString& path, QString* error = nullptr, int* lostChars = nullptr) const;
    void Clear();

    // The whole file as text with "\n" line ends, as Save writes it.
    QString ToText() const;
    // Loads from text already in memory (same rules as Load).
    void LoadText(const QString& text);
    // Which key lines AddText keeps: asked with the section and the key as
    // they would be stored.
    using KeyFilter = std::function<bool(const QString& section, QStringView key)>;
    // Adds the key lines of text that keep accepts (all when it is empty), by
    // the rules of Load, to what the object holds.
    void AddText(QStringView text, const KeyFilter& keep);

    QString GetString(const QString& section, const QString& key, bool unquote) const;
    int GetInt(const QString& section, const QString& key) const;
    double GetDouble(const QString& section, const QString& key) const;
    bool GetBool(const QString& section, const QString& key) const;

    // False, and nothing stored, for an empty section or key, a line break in
    // any of the three, or an '=' in the key. Every key stored reads back
    // from the saved file as itself.
    bool SetString(const QString& section, const QString& key, const QString& value, bool quote);
    bool SetInt(const QString& section, const QString& key, int value);
    bool SetDouble(const QString& section, const QString& key, double value);

    bool HasSection(const QString& section) const { return m_sections.contains(section); }

private:
    struct Section
    {
        QStringList keyOrder;
    };
    QStringList m_sectionOrder;
    QHash<QString, Section> m_sections;
    // Values of every section in one map, by section and key: a map of its
    // own takes kilobytes even for a section of one key.
    QHash<std::pair<QString, QString>, QString> m_values;
};

// Splits text at any of the delimiter characters outside double quotes.
// Pieces are appended to *out (optional); returns their number.
// An empty text gives no piece.
int SplitString(const QString& text, const QString& delimiters, bool trim, bool unquote,
                QStringList* out);
// As SplitString, but an empty text gives one empty piece.
int SplitFields(const QString& text, const QString& delimiters, bool trim, bool unquote,
                QStringList* out);
// Splits with SplitFields (trimmed, unquoted) and appends each piece's leading
// integer; with skipEmpty an empty piece is passed over.
int SplitToIntArray(const QString& text, const QString& delimiters, bool skipEmpty,
                    QList<int>* out);
