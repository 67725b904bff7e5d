#pragma once
// INI-style text file held in memory, and the field splitters.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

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
        QHash<QString, QString> values;
        QStringList keyOrder;
    };
    QStringList m_sectionOrder;
    QHash<QString, Section> m_sections;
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
