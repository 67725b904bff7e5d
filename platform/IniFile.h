#pragma once
// INI-style text file held in memory, and the field splitters.

#include "platform/TextFile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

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

    bool HasSection(const QString& section) const { return findSection(section) >= 0; }

    // Bytes held for what was read (names, values, their order and indexes).
    qsizetype HeldBytes() const;

private:
    // Names and values lie end to end in m_chars; records point into it.
    struct Section
    {
        int name = 0;
        int nameLength = 0;
        int first = -1;  // the key lines in order, as a chain of m_order
        int last = -1;
    };
    struct Value
    {
        int key = 0;
        int keyLength = 0;
        int text = 0;
        int textLength = 0;
        int section = 0;
    };
    struct Line  // one key line in a section's order: a key stored again is listed again
    {
        int value = 0;
        int next = -1;
    };

    QStringView chars(int from, int length) const { return QStringView(m_chars).mid(from, length); }
    int store(QStringView text);
    void AddText(QStringView text, const KeyFilter& keep, QString* section);
    int findSection(QStringView name) const;
    int findValue(int section, QStringView key) const;
    void indexSection(int section);
    void indexValue(int value);

    QString m_chars;
    std::deque<Section> m_sectionList;  // in the order first set
    std::deque<Value> m_valueList;
    std::deque<Line> m_lines;
    // Open hash tables of positions (-1 free).
    std::vector<int> m_sectionSlots;
    std::vector<int> m_valueSlots;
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
