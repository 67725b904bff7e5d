#pragma once
// INI-style text file held in memory, and the field splitters.

#include "platform/IniRules.h"
#include "platform/IniStore.h"
#include "platform/TextFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CIniFile
{
public:
    CIniFile() = default;
    virtual ~CIniFile() = default;

    // Empties the object and reads the file; false, with *error set, when it
    // is no file or cannot be read or holds more than maxSize bytes.
    bool Load(const QString& path, QString* error = nullptr, qint64 maxSize = kMaxImportFileSize);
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

    bool HasSection(const QString& section) const { return m_store.FindSection(section) >= 0; }

    // Bytes held for what was read (names, values, their order and indexes).
    qsizetype HeldBytes() const;

private:
    void AddText(QStringView text, const KeyFilter& keep, QString* section);
    void AddLine(const IniLine<QStringView>& line, const KeyFilter& keep, QString* section);

    // Names compare exactly; a key stored again is listed again.
    CIniStore m_store{IniCase::Exact};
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
