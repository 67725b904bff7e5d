#include "model/DataFile.h"

#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "model/PlotSize.h"
#include "model/RowFields.h"
#include "platform/IniFile.h"
#include "platform/IniRules.h"
#include "platform/TextFile.h"
#include "platform/TextOut.h"
#include "platform/TextUtil.h"
#include "platform/Version.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>
#include <tuple>
#include <utility>
#include <unordered_map>
#include <vector>

namespace {

const QString kHeading = QStringLiteral("Heading");
const QString kFileType = QStringLiteral("TAVRO-3");
const QString kFormatVersion = QStringLiteral("1.1.0");

QString number(int value)
{
    return QString::number(value);  // the same text as "%d"
}

QString decimal(double value)
{
    return RowDecimalText(value);
}

double finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

int saturatedAdd(int a, int b)
{
    const long long sum = (long long)a + b;
    return int(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// One line of text: a line break would end the key's line in the file.
QString singleLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QString storedDescription(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    text.replace(u'\n', QStringLiteral("<BR>"));
    return text;
}

// ---------------------------------------------------------------- writer

// The file is written straight as its bytes, line by line as CIniFile saves
// its text: a section line, its key lines, an empty line; text values and
// rows in quotes, counts and the plot size bare. Every key is fixed and
// written once in its section.
class Writer
{
public:
    explicit Writer(DataFileWriteResult* result)
        : m_lost(result ? &result->lostFields : nullptr),
          m_flattened(result ? &result->flattenedFields : nullptr)
    {
        m_out.SetSpill(kSpillSize, [this](QByteArrayView piece) { bytes.append(piece); });
    }

    QByteArray bytes;  // of the file, complete after finish()
    void finish() { m_out.SpillNow(); }

    // ASCII without a line feed, and ASCII that ends a line.
    void raw(std::string_view ascii) { m_out.AddRaw(ascii.data(), qsizetype(ascii.size())); }
    template <AsciiLiteral L>
    void line()
    {
        Literal<L>(m_out);
    }
    void integer(qint64 value) { m_out.AddInt(value); }
    void add(QStringView text) { m_out.Add(text); }

    // "[name]": begun with raw and the index, then ended.
    void endSectionName() { line<"]\n">(); }
    void endSection() { line<"\n">(); }

    void intLine(std::string_view key, qint64 value)
    {
        raw(key);
        raw("=");
        integer(value);
        line<"\n">();
    }
    void quotedLine(QStringView key, QStringView value)
    {
        add(key);
        raw("=\"");
        add(value);
        line<"\"\n">();
    }

    // A text the user gave; field() names it when characters were lost.
    template <class Field>
    void textLine(QStringView key, QStringView value, const Field& field)
    {
        add(key);
        raw("=\"");
        const int lost = m_out.Lost();
        add(value);
        if (m_out.Lost() != lost && m_lost)
            m_lost->append(field());
        line<"\"\n">();
    }
    // A one-line text: its line breaks are written as blanks, and noted.
    template <class Field>
    void oneLineText(QStringView key, const QString& value, const Field& field)
    {
        if (!hasLineBreak(value)) {
            textLine(key, value, field);
            return;
        }
        if (m_flattened)
            m_flattened->append(field());
        textLine(key, singleLine(value), field);
    }
    // A description: each line break (CR LF or LF) as "<BR>".
    template <class Field>
    void descriptionText(QStringView key, const QString& value, const Field& field)
    {
        if (!value.contains(u'\n')) {
            textLine(key, value, field);
            return;
        }
        textLine(key, storedDescription(value), field);
    }

    // One row in quotes under key and its index.
    template <class Row>
    void row(std::string_view key, size_t index, const RowTable<Row>& table, const Row& r)
    {
        raw(key);
        integer(qint64(index));
        raw("=\"");
        WriteRowText(m_out, table, r);
        line<"\"\n">();
    }

    static bool hasLineBreak(QStringView value)
    {
        return value.contains(u'\n') || value.contains(u'\r');
    }

private:
    static constexpr qsizetype kSpillSize = 64 * 1024;
    CByteSink m_out;
    QStringList* m_lost;
    QStringList* m_flattened;
};

// The field names of the save's report, made only when a field is named.
auto fieldName(const char* what, size_t index, const char* which)
{
    return [=] {
        return QLatin1StringView(what) + u' ' + number(int(index) + 1) + u' ' +
               QLatin1StringView(which);
    };
}

// A row kind's column list and delimiter in the heading.
template <class Row>
void writeColumns(Writer& w, const RowTable<Row>& table)
{
    w.quotedLine(QStringView(table.listKey), ColumnListText(table));
    w.quotedLine(QStringView(table.delimiterKey), QStringView(kRowDelimiter));
}

void writeDataFile(const CTAVRO3DataStructs& data, Writer& w)
{
    w.line<"[Heading]\n">();
    w.quotedLine(u"File Type", kFileType);
    w.quotedLine(u"Version", kFormatVersion);
    w.quotedLine(u"TAVRO-3 Version", CVersionInfo().GetVersionString());
    w.quotedLine(QStringView(kCodesCompleteKey), u"TRUE");
    w.intLine("Knowledgebase count", qint64(data.knowledgebases.size()));
    writeColumns(w, kKbRowTable);
    w.intLine("Stand count", qint64(data.stands.size()));
    writeColumns(w, kObsRowTable);
    w.quotedLine(u"Observation DBH list delimiter", QStringView(kRowListDelimiter));
    writeColumns(w, kTreatmentRowTable);
    w.endSection();

    bool any = false;
    for (const auto& s : data.speciesList) {
        if (s->mnemonic.isEmpty())
            continue;
        if (!std::exchange(any, true))
            w.line<"[Mnemonics]\n">();
        w.oneLineText(s->symbol, s->mnemonic,
                      [&] { return QStringLiteral("Mnemonic code of ") + s->symbol; });
    }
    if (any)
        w.endSection();
    any = false;
    for (const auto& s : data.speciesList) {
        if (s->numericCode <= 0)
            continue;
        if (!std::exchange(any, true))
            w.line<"[Numeric codes]\n">();
        w.add(s->symbol);
        w.raw("=\"");
        w.integer(s->numericCode);
        w.line<"\"\n">();
    }
    if (any)
        w.endSection();

    QHash<const TAVRO3_KnowledgebaseStruct*, int> kbIndex;
    for (size_t i = 0; i < data.knowledgebases.size(); ++i)
        kbIndex.insert(data.knowledgebases[i].get(), int(i));

    for (size_t i = 0; i < data.knowledgebases.size(); ++i) {
        const TAVRO3_KnowledgebaseStruct& kb = *data.knowledgebases[i];
        w.raw("[Knowledgebase");
        w.integer(qint64(i));
        w.endSectionName();
        w.oneLineText(u"Name", kb.name, fieldName("Knowledgebase", i, "name"));
        w.descriptionText(u"Description", kb.description,
                          fieldName("Knowledgebase", i, "description"));
        w.intLine("Species count", qint64(kb.rows.size()));
        for (size_t j = 0; j < kb.rows.size(); ++j)
            if (kb.rows[j]->species)
                w.row("Species", j, kKbRowTable, *kb.rows[j]);
        w.endSection();
    }

    // A stand's section, its treatments included, comes before its plots'.
    for (size_t i = 0; i < data.stands.size(); ++i) {
        const TAVRO3_StandStruct& st = *data.stands[i];
        w.raw("[Stand");
        w.integer(qint64(i));
        w.endSectionName();
        w.oneLineText(u"Stand name", st.name, fieldName("Stand", i, "name"));
        w.descriptionText(u"Description", st.description, fieldName("Stand", i, "description"));
        w.oneLineText(u"Tally date", st.tallyDate, fieldName("Stand", i, "tally date"));
        w.raw("Plot size=");
        w.add(decimal(st.plotSize));
        w.line<"\n">();
        w.intLine("Site class", st.siteClass);
        const auto kb = kbIndex.constFind(st.knowledgebase);
        if (st.knowledgebase && kb != kbIndex.constEnd())
            w.intLine("Knowledgebase index", *kb);
        if (st.ccfVariant)
            w.quotedLine(u"JYR variant", singleLine(st.ccfVariant->code));
        w.raw("New Seedlings=\"");
        for (const TAVRO3_SpeciesStruct* s : st.newSeedlings) {
            if (s) {
                w.add(s->symbol);
                w.raw(",");
            }
        }
        w.line<"\"\n">();
        w.intLine("Plot count", qint64(st.plots.size()));
        w.intLine("Treatment count", qint64(st.treatments.size()));
        for (size_t t = 0; t < st.treatments.size(); ++t)
            w.row("Treatment", t, kTreatmentRowTable, *st.treatments[t]);
        w.endSection();

        for (size_t k = 0; k < st.plots.size(); ++k) {
            const TAVRO3_PlotStruct& plot = *st.plots[k];
            w.raw("[Stand");
            w.integer(qint64(i));
            w.raw("Plot");
            w.integer(qint64(k));
            w.endSectionName();
            w.oneLineText(u"Plot name", plot.name, [&] {
                return fieldName("Stand", i, "plot")() + u' ' + number(int(k) + 1) +
                       QLatin1StringView(" name");
            });
            w.intLine("Observation count", qint64(plot.observations.size()));
            for (size_t m = 0; m < plot.observations.size(); ++m)
                w.row("Observation", m, kObsRowTable, *plot.observations[m]);
            w.endSection();
        }
    }
}

// ---------------------------------------------------------------- kept entries

// The file is read as its bytes: each byte is one character (TextFile.h), so
// the INI rules, names and numbers give on the bytes what they give on the
// decoded text, and only the values kept as text are decoded.

inline char16_t unitOf(QChar c) { return c.unicode(); }
inline char16_t unitOf(char c) { return char16_t(static_cast<unsigned char>(c)); }

// Whether s (decoded text or bytes) is the ASCII text a.
template <class View>
bool isText(View s, std::string_view a)
{
    if (size_t(s.size()) != a.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (unitOf(s[qsizetype(i)]) != char16_t(a[i]))
            return false;
    return true;
}

template <class View>
bool startsWithText(View s, std::string_view a)
{
    return size_t(s.size()) >= a.size() && isText(s.first(qsizetype(a.size())), a);
}

// Whether the bytes a decode to the text b.
bool sameText(QByteArrayView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (unitOf(a[i]) != b[i].unicode())
            return false;
    return true;
}

// The index that number() writes at the start of text (digits, no leading
// zero); -1 when there is none. *rest gets what follows it.
template <class View>
int leadingIndex(View text, View* rest)
{
    qsizetype n = 0;
    long long value = 0;
    while (n < text.size() && unitOf(text[n]) >= u'0' && unitOf(text[n]) <= u'9' &&
           value <= INT_MAX) {
        value = value * 10 + (unitOf(text[n]) - u'0');
        ++n;
    }
    if (n == 0 || value > INT_MAX || (unitOf(text[0]) == u'0' && n > 1))
        return -1;
    *rest = text.sliced(n);
    return int(value);
}

// The record a section holds, as the reader names the sections. Names of
// other kinds are never kept; each name of these kinds has one SectionName.
struct SectionName
{
    enum Kind { Other, Heading, Codes, Knowledgebase, Stand, Plot } kind = Other;
    int index = -1;  // of the knowledgebase or stand; of the code section
    int plot = -1;
    bool operator==(const SectionName&) const = default;
};

// The order sections are kept in: the heading and codes, the knowledgebases,
// then each stand followed by its plots, as the file is written.
bool operator<(const SectionName& a, const SectionName& b)
{
    auto group = [](SectionName::Kind k) {
        if (k == SectionName::Knowledgebase)
            return 1;
        return k == SectionName::Stand || k == SectionName::Plot ? 2 : 0;
    };
    return std::make_tuple(group(a.kind), a.index, a.plot, int(a.kind)) <
           std::make_tuple(group(b.kind), b.index, b.plot, int(b.kind));
}

template <class View>
SectionName parseSection(View name)
{
    SectionName s;
    View rest;
    if (isText(name, "Heading")) {
        s.kind = SectionName::Heading;
    } else if (isText(name, "Mnemonics") || isText(name, "Numeric codes")) {
        s.kind = SectionName::Codes;
        s.index = name.size() == 9 ? 0 : 1;
    } else if (startsWithText(name, "Knowledgebase")) {
        s.index = leadingIndex(name.sliced(13), &rest);
        if (s.index >= 0 && rest.isEmpty())
            s.kind = SectionName::Knowledgebase;
    } else if (startsWithText(name, "Stand")) {
        s.index = leadingIndex(name.sliced(5), &rest);
        if (s.index >= 0 && rest.isEmpty()) {
            s.kind = SectionName::Stand;
        } else if (s.index >= 0 && startsWithText(rest, "Plot")) {
            s.plot = leadingIndex(rest.sliced(4), &rest);
            if (s.plot >= 0 && rest.isEmpty())
                s.kind = SectionName::Plot;
        }
    }
    if (s.kind == SectionName::Other)
        s = SectionName();
    return s;
}

// What the reader keeps of the file, by the rules of CIniFile: the last value
// of each key, by section; a section is there once it holds a key. The
// values are views into the file's bytes. A record's own keys are found
// among the few it has, its rows by their index, the codes by species symbol.
class KeptEntries
{
public:
    struct Value
    {
        qsizetype offset = 0;
        qsizetype size = 0;
    };
    struct Section
    {
        bool codes = false;
        bool sorted = true;
        long long keyLines = 0;  // lines that set one of the keys
        std::vector<std::pair<QByteArrayView, Value>> keys;  // names of static storage
        std::vector<std::pair<int, Value>> rows;             // by index once finished
        QHash<QString, Value> symbols;                       // of the code sections
    };

    // More sections that may be kept, by name in order, after the names
    // added before; returns the slot of the first. Each is made at its first
    // kept key.
    uint32_t addNames(const std::vector<SectionName>& names)
    {
        const size_t first = m_entries.size();
        for (const SectionName& name : names)
            m_entries.push_back({name, -1});
        return uint32_t(first);
    }
    Section* make(uint32_t slot)
    {
        Entry& e = m_entries[slot];
        if (e.section < 0) {
            e.section = int(m_store.size());
            m_store.emplace_back().codes = e.name.kind == SectionName::Codes;
        }
        return &m_store[size_t(e.section)];
    }
    // The bytes that the values are views into; they must outlive them.
    void setText(QByteArrayView text) { m_text = text; }
    Value add(QByteArrayView value) { return {value.data() - m_text.data(), value.size()}; }
    static void setKey(Section* s, QByteArrayView name, Value v)
    {
        for (auto& [key, value] : s->keys)
            if (key == name) {
                value = v;
                return;
            }
        s->keys.push_back({name, v});
    }
    static void setRow(Section* s, int index, Value v)
    {
        if (!s->rows.empty() && s->rows.back().first >= index)
            s->sorted = false;
        s->rows.push_back({index, v});
    }
    static void setSymbol(Section* s, const QString& symbol, Value v) { s->symbols.insert(symbol, v); }

    // Keeps of each knowledgebase, stand and plot the rows below the number
    // that declared(name, section) gives; a section left with nothing goes.
    // Returns the number of key and row lines left in those sections.
    template <class F>
    long long keepDeclared(F&& declared)
    {
        long long lines = 0;
        for (Entry& e : m_entries) {
            const SectionName::Kind kind = e.name.kind;
            const bool record = kind == SectionName::Knowledgebase ||
                                kind == SectionName::Stand || kind == SectionName::Plot;
            if (e.section < 0 || !record)
                continue;
            Section& s = m_store[size_t(e.section)];
            const int rows = declared(e.name, s);
            s.sorted = true;
            auto out = s.rows.begin();
            for (auto row = s.rows.begin(); row != s.rows.end(); ++row) {
                if (row->first >= rows)
                    continue;
                if (out != s.rows.begin() && std::prev(out)->first >= row->first)
                    s.sorted = false;
                *out++ = *row;
            }
            s.rows.erase(out, s.rows.end());
            if (s.keys.empty() && s.rows.empty())
                e.section = -1;
            else
                lines += s.keyLines + (long long)s.rows.size();
        }
        return lines;
    }

    // Only the sections made, their rows in index order, the last of each
    // index kept.
    void finish()
    {
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [](const Entry& e) { return e.section < 0; }),
                        m_entries.end());
        m_last = 0;
        for (Entry& e : m_entries) {
            Section& s = m_store[size_t(e.section)];
            if (s.sorted)
                continue;
            std::stable_sort(s.rows.begin(), s.rows.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            auto out = s.rows.begin();
            for (auto it = s.rows.begin(); it != s.rows.end(); ++it) {
                if (std::next(it) != s.rows.end() && std::next(it)->first == it->first)
                    continue;
                *out++ = *it;
            }
            s.rows.erase(out, s.rows.end());
            s.sorted = true;
        }
    }

    // A section made. The reader asks for a section several times in a row
    // and then, mostly, for the next one: those are looked at first.
    const Section* find(const SectionName& name) const
    {
        if (name.kind == SectionName::Other)
            return nullptr;
        size_t i = m_last;
        if (i >= m_entries.size() || !(m_entries[i].name == name)) {
            if (i + 1 < m_entries.size() && m_entries[i + 1].name == name) {
                ++i;
            } else {
                const auto it = std::lower_bound(
                    m_entries.begin(), m_entries.end(), name,
                    [](const Entry& e, const SectionName& n) { return e.name < n; });
                if (it == m_entries.end() || !(it->name == name))
                    return nullptr;
                i = size_t(it - m_entries.begin());
            }
        }
        m_last = i;
        const int section = m_entries[i].section;
        return section < 0 ? nullptr : &m_store[size_t(section)];
    }
    const Section* find(const QString& name) const { return find(parseSection(QStringView(name))); }
    bool HasSection(const QString& name) const { return find(name) != nullptr; }

    // The value as it stands in the file (trimmed), empty when there is none.
    QByteArrayView raw(const Section* s, QStringView key) const
    {
        if (!s)
            return {};
        if (s->codes) {
            const auto it = s->symbols.constFind(key.toString());
            return it == s->symbols.constEnd() ? QByteArrayView() : view(*it);
        }
        for (const auto& [name, value] : s->keys)
            if (sameText(name, key))
                return view(value);
        return {};
    }
    QByteArrayView row(const Section* s, int index) const
    {
        if (!s)
            return {};
        const auto& rows = s->rows;
        // Rows are nearly always in order and complete.
        if (size_t(index) < rows.size() && rows[size_t(index)].first == index)
            return view(rows[size_t(index)].second);
        const auto it = std::lower_bound(rows.begin(), rows.end(), index,
                                         [](const auto& r, int i) { return r.first < i; });
        return it != rows.end() && it->first == index ? view(it->second) : QByteArrayView();
    }

    // As CIniFile gives them.
    QString GetString(const QString& section, QStringView key, bool unquote) const
    {
        const QByteArrayView v = raw(find(section), key);
        return DecodeAnsi(unquote ? IniValue(v) : IniTrimmed(v));
    }
    int GetInt(const Section* section, QStringView key) const
    {
        return ReadLeadingInt(IniValue(raw(section, key)));
    }
    int GetInt(const QString& section, QStringView key) const { return GetInt(find(section), key); }
    double GetDouble(const QString& section, QStringView key) const
    {
        return ParseDoublePrefix(IniValue(raw(find(section), key)));
    }
    bool GetBool(const QString& section, QStringView key) const
    {
        // "TRUE" with a-z in either case, as AsciiCompareNoCase compares.
        const QByteArrayView v = IniValue(raw(find(section), key));
        if (v.size() != 4)
            return false;
        for (qsizetype i = 0; i < 4; ++i) {
            const char c = v[i] >= 'a' && v[i] <= 'z' ? char(v[i] - 32) : v[i];
            if (c != "TRUE"[i])
                return false;
        }
        return true;
    }

    // The 1-based line a view into the text starts on; 0 for any other view.
    // Views asked for in file order cost one pass over the text in all.
    int lineOf(QByteArrayView value) const
    {
        const char* at = value.data();
        if (!at || at < m_text.data() || at > m_text.data() + m_text.size())
            return 0;
        const qsizetype offset = at - m_text.data();
        if (offset < m_lineOffset) {
            m_lineOffset = 0;
            m_lineNumber = 1;
        }
        m_lineNumber += int(m_text.sliced(m_lineOffset, offset - m_lineOffset).count('\n'));
        m_lineOffset = offset;
        return m_lineNumber;
    }

private:
    QByteArrayView view(Value v) const { return m_text.sliced(v.offset, v.size); }

    struct Entry
    {
        SectionName name;
        int section;  // in m_store once made, else -1
    };
    std::vector<Entry> m_entries;  // by name
    std::deque<Section> m_store;   // in the order made
    QByteArrayView m_text;
    mutable size_t m_last = 0;           // the entry found last
    mutable qsizetype m_lineOffset = 0;  // where the last line count stopped
    mutable int m_lineNumber = 1;        // the line at m_lineOffset
};

// ---------------------------------------------------------------- reader

// The pieces of a row, as views into the file's bytes.
using RowPieces = std::vector<QByteArrayView>;

// SplitString(text, delimiters, true, true, ...) on the bytes, without
// copies: the pieces between delimiter characters outside double quotes,
// trimmed, then without their quotes.
void splitRow(QByteArrayView text, QByteArrayView delimiters, RowPieces* out)
{
    if (text.isEmpty())
        return;
    qsizetype start = 0;
    auto finish = [&](qsizetype end) {
        out->push_back(IniUnquoted(IniTrimmed(text.sliced(start, end - start))));
    };
    bool inQuotes = false;
    const char* const chars = text.data();
    const qsizetype n = text.size();
    // Rows seldom hold a double quote; without one, a piece is what lies
    // between two delimiters, trimmed.
    if (delimiters.size() == 1 && !std::memchr(chars, '"', size_t(n))) {
        const char delimiter = delimiters[0];
        const char* const end = chars + n;
        for (const char* p = chars;; ++p) {
            const char* b = p;
            while (p < end && *p != delimiter)
                ++p;
            const char* e = p;
            while (b < e && IsIniSpace(*b))
                ++b;
            while (e > b && IsIniSpace(e[-1]))
                --e;
            out->push_back(QByteArrayView(b, e));
            if (p == end)
                return;
        }
    }
    for (qsizetype i = 0; i < n; ++i) {
        const char c = chars[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && IniFind(delimiters, c) >= 0) {
            finish(i);
            start = i + 1;
        }
    }
    finish(n);
}

// A row kind's column list as the file declares it.
template <class Row>
struct Columns
{
    QString delimiter;
    QString listDelimiter;                 // inside a list column
    QByteArray delimiterBytes;             // the two as the file holds them
    QByteArray listDelimiterBytes;
    int speciesColumn = -1;                // last column naming the species
    std::vector<std::vector<const ColumnRule<Row>*>> rules;  // per column

    // The row's pieces and its species code (empty when the row is too short).
    // The pieces and the code are views into row, which must outlive them.
    QByteArrayView split(QByteArrayView row, RowPieces* pieces) const
    {
        splitRow(row, delimiterBytes, pieces);
        if (speciesColumn >= qsizetype(pieces->size()))
            return {};
        return (*pieces)[size_t(speciesColumn)];
    }
    size_t usable(const RowPieces& pieces) const { return std::min(rules.size(), pieces.size()); }
    void apply(Row* row, const RowPieces& pieces, RowPieces* scratch) const;
};

// Every rule of every column, left to right; sums to add after the row and
// list texts (the last column of a list counts) are taken at the end.
template <class Row>
void Columns<Row>::apply(Row* row, const RowPieces& v, RowPieces* scratch) const
{
    QVarLengthArray<std::pair<int Row::*, int>, 2> later;
    QVarLengthArray<std::pair<DoubleList Row::*, QByteArrayView>, 1> lists;
    auto slot = [](auto& pairs, auto member) -> auto& {
        for (auto& p : pairs)
            if (p.first == member)
                return p.second;
        pairs.push_back({member, {}});
        return pairs.back().second;
    };
    const size_t n = usable(v);
    for (size_t c = 0; c < n; ++c) {
        const QByteArrayView t = v[c];
        for (const ColumnRule<Row>* rule : rules[c]) {
            const RowMember<Row>& m = rule->member;
            switch (m.type) {
            case FieldType::Int: {
                const int value = ReadLeadingInt(t);
                int& field = row->*m.integer;
                if (rule->use == ColumnUse::Set)
                    field = value;
                else if (rule->use == ColumnUse::Add)
                    field = saturatedAdd(field, value);
                else
                    slot(later, m.integer) = saturatedAdd(slot(later, m.integer), value);
                break;
            }
            case FieldType::Double: row->*m.decimal = finite(ParseDoublePrefix(t)); break;
            case FieldType::DoubleList: slot(lists, m.list) = t; break;
            case FieldType::Species:
            case FieldType::None: break;
            }
        }
    }
    for (const auto& [member, sum] : later)
        row->*member = saturatedAdd(row->*member, sum);
    for (const auto& [member, text] : lists) {
        const QByteArrayView list = IniTrimmed(text);
        if (list.isEmpty())
            continue;
        scratch->clear();
        splitRow(list, listDelimiterBytes, scratch);
        for (const QByteArrayView p : *scratch)
            (row->*member).push_back(finite(ParseDoublePrefix(p)));
    }
}

class Reader
{
public:
    Reader(CTAVRO3DataStructs* data, const KeptEntries& ini, long long budget, const QString& path,
           ReadProblems* problems)
        : m_data(data), m_ini(ini), m_budget(budget), m_path(path), m_p(problems)
    {
    }

    void run();

private:
    QString str(const QString& sec, QStringView key) const { return m_ini.GetString(sec, key, true); }
    // at: a view into the text that names the line; none gives line 0.
    void error(const QString& text, QByteArrayView at = {})
    {
        m_p->AddError(text, m_path, m_ini.lineOf(at));
    }
    void warning(const QString& text, QByteArrayView at = {})
    {
        m_p->AddWarning(text, m_path, m_ini.lineOf(at));
    }

    int count(const QString& sec, const QString& key) const;
    int takeCount(const QString& sec, const QString& key);
    bool holds(const QString& sec, const QString& key = QString());
    bool holdsRow(QByteArrayView value, const QString& sec, const char16_t* prefix, int index);
    bool missing(const QString& sec, const QString& key);
    template <class Row>
    Columns<Row> readColumns(const RowTable<Row>& table, const QString& what);
    TAVRO3_SpeciesStruct* findSpecies(const QString& code) const;
    TAVRO3_SpeciesStruct* findSpecies(QByteArrayView code);
    void readCodes();
    void readKnowledgebase(int index);
    void readStand(int index);

    CTAVRO3DataStructs* m_data;
    const KeptEntries& m_ini;
    long long m_budget;
    QString m_path;
    ReadProblems* m_p;
    bool m_incomplete = false;
    bool m_older110 = false;
    bool m_older105 = false;
    Columns<TAVRO3_KbSpeciesStruct> m_kb;
    Columns<TAVRO3_ObsStruct> m_obs;
    Columns<TAVRO3_TreatmentStruct> m_trt;
    RowPieces m_pieces;  // of the row being read
    RowPieces m_scratch;
    // Species by code as the file writes it: codes of up to seven bytes as
    // a number (the bytes and the length), longer ones as views into the file.
    std::unordered_map<uint64_t, TAVRO3_SpeciesStruct*> m_speciesByShortCode;
    std::unordered_map<std::string_view, TAVRO3_SpeciesStruct*> m_speciesByCode;
};

// Every declared section and row must be there (see holds), except the
// knowledgebase rows that the writer leaves out. Their count alone is
// checked: every record takes at least one entry that the reader keeps,
// blank rows aside, which the slack covers, so a count beyond that is an
// error, not a loop over millions of rows.
int Reader::count(const QString& sec, const QString& key) const
{
    return std::max(0, m_ini.GetInt(sec, key));
}

int Reader::takeCount(const QString& sec, const QString& key)
{
    const int n = m_ini.GetInt(sec, key);
    if (n <= 0)
        return 0;
    if (n > m_budget) {
        error(QStringLiteral("The value of '") + key + QStringLiteral("' in section '") + sec +
                  QStringLiteral("' (") + number(n) + QStringLiteral(") is more than the file can hold"),
              m_ini.raw(m_ini.find(sec), key));
        return 0;
    }
    m_budget -= n;
    return n;
}

// A section or row that a count declares and the file lacks means the file
// was cut short: the first one is an error and ends the reading. A row is
// missing when its value is empty, quotes and all.
bool Reader::holds(const QString& sec, const QString& key)
{
    if (m_incomplete)
        return false;
    if (key.isEmpty() ? m_ini.HasSection(sec)
                      : !IniTrimmed(m_ini.raw(m_ini.find(sec), key)).isEmpty())
        return true;
    return missing(sec, key);
}

// holds for a row whose value (as the file has it) was found already.
bool Reader::holdsRow(QByteArrayView value, const QString& sec, const char16_t* prefix, int index)
{
    if (m_incomplete)
        return false;
    if (!value.isEmpty())
        return true;
    return missing(sec, QString::fromUtf16(prefix) + number(index));
}

bool Reader::missing(const QString& sec, const QString& key)
{
    m_incomplete = true;
    const QString file = m_path.isEmpty() ? QStringLiteral("The file")
                                          : QStringLiteral("The file '") + m_path + u'\'';
    error(file + QStringLiteral(" is incomplete: ") +
          (key.isEmpty() ? QString() : u'\'' + key + QStringLiteral("' of ")) +
          QStringLiteral("section '") + sec + QStringLiteral("' is missing."));
    return false;
}

template <class Row>
Columns<Row> Reader::readColumns(const RowTable<Row>& table, const QString& what)
{
    Columns<Row> c;
    QString list = str(kHeading, QString::fromUtf16(table.listKey));
    if (list.isEmpty()) {
        const QString defaultList = ColumnListText(table, m_older110);
        list = defaultList;
        warning(QStringLiteral("Missing ") + what + QStringLiteral(" field list, assuming default (") +
                defaultList + u')');
    }
    c.delimiter = str(kHeading, QString::fromUtf16(table.delimiterKey));
    if (c.delimiter.isEmpty()) {
        c.delimiter = QString::fromUtf16(kRowDelimiter);
        warning(QStringLiteral("Missing ") + what +
                QStringLiteral(" field delimiter, assuming default (comma)"));
    }
    QStringList names;
    c.delimiterBytes = EncodeAnsi(c.delimiter);
    SplitString(list, c.delimiter, true, true, &names);
    for (int i = 0; i < names.size(); ++i) {
        std::vector<const ColumnRule<Row>*> rules = ColumnRules(table, AsciiLower(names[i]));
        for (const ColumnRule<Row>* rule : rules)
            if (rule->member.type == FieldType::Species)
                c.speciesColumn = i;
        c.rules.push_back(std::move(rules));
    }
    return c;
}

// A code that is a PLANTS symbol is that species: the writer names every
// species by its symbol, and a mnemonic equal to another species' symbol
// must not move its rows. Other codes as FindSpecies finds them.
TAVRO3_SpeciesStruct* Reader::findSpecies(const QString& code) const
{
    if (code.isEmpty())
        return nullptr;
    // Symbols are upper case, as codes in files nearly always are: such a
    // code needs no upper-case copy to be looked up.
    const bool upper = std::none_of(code.begin(), code.end(),
                                    [](QChar c) { return c >= u'a' && c <= u'z'; });
    if (TAVRO3_SpeciesStruct* s = upper ? m_data->speciesBySymbol.value(code)
                                        : CTAVRO3DataStructs::FindSpeciesBySymbol(m_data, code))
        return s;
    return CTAVRO3DataStructs::FindSpecies(m_data, code);
}

// The same for a code in the file: each code is looked up once.
TAVRO3_SpeciesStruct* Reader::findSpecies(QByteArrayView code)
{
    if (code.isEmpty())
        return nullptr;
    // A file of endless distinct codes is read without keeping them all.
    constexpr size_t kCodesKept = 4096;
    if (code.size() < 8) {
        uint64_t key = uint64_t(code.size()) << 56;
        for (qsizetype i = 0; i < code.size(); ++i)
            key |= uint64_t(static_cast<unsigned char>(code[i])) << (8 * i);
        const auto it = m_speciesByShortCode.find(key);
        if (it != m_speciesByShortCode.end())
            return it->second;
        TAVRO3_SpeciesStruct* species = findSpecies(DecodeAnsi(code));
        if (m_speciesByShortCode.size() < kCodesKept)
            m_speciesByShortCode.emplace(key, species);
        return species;
    }
    const std::string_view key(code.data(), size_t(code.size()));
    const auto it = m_speciesByCode.find(key);
    if (it != m_speciesByCode.end())
        return it->second;
    TAVRO3_SpeciesStruct* species = findSpecies(DecodeAnsi(code));
    if (m_speciesByCode.size() < kCodesKept)
        m_speciesByCode.emplace(key, species);
    return species;
}

void Reader::readCodes()
{
    if (m_ini.GetBool(kHeading, QString::fromUtf16(kCodesCompleteKey))) {
        CTAVRO3DataStructs::ClearMnemonics(m_data);
        CTAVRO3DataStructs::ClearNumericCodes(m_data);
    }
    const QString mnemonics = QStringLiteral("Mnemonics");
    const QString numeric = QStringLiteral("Numeric codes");
    const bool anyMnemonic = m_ini.HasSection(mnemonics);
    const bool anyNumeric = m_ini.HasSection(numeric);
    for (const auto& s : m_data->speciesList) {
        if (anyMnemonic) {
            const QString code = singleLine(str(mnemonics, s->symbol));
            if (!code.isEmpty())
                CTAVRO3DataStructs::SetMnemonic(s.get(), code);
        }
        if (anyNumeric) {
            const int code = m_ini.GetInt(numeric, s->symbol);
            if (code > 0)
                CTAVRO3DataStructs::SetNumericCode(s.get(), code);
        }
    }
}

void Reader::readKnowledgebase(int index)
{
    const QString sec = QStringLiteral("Knowledgebase") + number(index);
    if (!holds(sec))
        return;
    TAVRO3_KnowledgebaseStruct* kb = CTAVRO3DataStructs::NewKnowledgebase(m_data);
    kb->name = str(sec, QStringLiteral("Name"));
    QString description = str(sec, QStringLiteral("Description"));
    description.replace(QStringLiteral("<BR>"), QStringLiteral("\n"));
    if (m_older105) {
        for (const char16_t* key : {u"HighMu", u"LowMu"}) {
            const QString v = str(sec, QString::fromUtf16(key));
            if (v.isEmpty())
                continue;
            if (!description.isEmpty())
                description += QStringLiteral(";  ");
            description += v;
        }
        for (const char16_t* key : {u"Author", u"Email"}) {
            const QString k = QString::fromUtf16(key);
            const QString v = str(sec, k);
            if (v.isEmpty())
                continue;
            description += (description.isEmpty() ? QString() : QStringLiteral(";  ")) + k +
                           QStringLiteral(": ") + v;
        }
    }
    kb->description = description;

    const int rows = takeCount(sec, QStringLiteral("Species count"));
    const KeptEntries::Section* section = m_ini.find(sec);
    RowPieces& v = m_pieces;
    for (int j = 0; j < rows; ++j) {
        // A row without a species is left out by the writer: no row, no warning.
        const QByteArrayView row = IniValue(m_ini.row(section, j));
        if (row.isEmpty())
            continue;
        v.clear();
        const QByteArrayView code = m_kb.split(row, &v);
        TAVRO3_SpeciesStruct* species = findSpecies(code);
        if (!species) {
            warning(QStringLiteral("Unrecognized species code '") + DecodeAnsi(code) + u'\'', row);
            continue;
        }
        m_kb.apply(CTAVRO3DataStructs::NewKbSpecies(kb, species), v, &m_scratch);
    }
}

void Reader::readStand(int index)
{
    const QString sec = QStringLiteral("Stand") + number(index);
    if (!holds(sec))
        return;
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(m_data);
    stand->name = str(sec, QStringLiteral("Stand name"));
    stand->description = str(sec, QStringLiteral("Description"));
    stand->description.replace(QStringLiteral("<BR>"), QStringLiteral("\n"));
    const QString date = str(sec, QStringLiteral("Tally date"));
    if (!date.isEmpty())
        stand->tallyDate = date;  // else today's, as NewStand set it

    const double read = finite(m_ini.GetDouble(sec, QStringLiteral("Plot size")));
    const FittedPlotSize fitted = FitStoredPlotSize(read);
    if (fitted.fit != PlotSizeFit::Kept)
        warning(PlotSizeFitWarning(stand->name, read, fitted.fit), m_ini.raw(m_ini.find(sec), u"Plot size"));
    stand->plotSize = fitted.size;

    int site = m_ini.GetInt(sec, QStringLiteral("Site class"));
    if (site == 0)
        site = 2;
    stand->siteClass = std::clamp(site, 1, 3);

    if (!str(sec, QStringLiteral("Knowledgebase index")).isEmpty()) {
        const int k = m_ini.GetInt(sec, QStringLiteral("Knowledgebase index"));
        if (k >= 0 && size_t(k) < m_data->knowledgebases.size())
            stand->knowledgebase = m_data->knowledgebases[size_t(k)].get();
    }
    // Exact and with case, as the crown-competition tables keep their codes.
    stand->ccfVariant = m_data->ccfVariantsByCode.value(str(sec, QStringLiteral("JYR variant")));

    QStringList pieces;
    SplitString(str(sec, QStringLiteral("New Seedlings")), QStringLiteral(","), true, true, &pieces);
    for (const QString& code : pieces)
        if (TAVRO3_SpeciesStruct* s = findSpecies(code))
            CTAVRO3DataStructs::SetStandSpecies(s, stand, true);

    const int plots = count(sec, QStringLiteral("Plot count"));
    RowPieces& v = m_pieces;
    for (int k = 0; k < plots; ++k) {
        const QString psec = sec + QStringLiteral("Plot") + number(k);
        if (!holds(psec))
            return;
        TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
        plot->name = str(psec, QStringLiteral("Plot name"));
        const int rows = count(psec, QStringLiteral("Observation count"));
        const KeptEntries::Section* section = m_ini.find(psec);
        for (int m = 0; m < rows; ++m) {
            const QByteArrayView row = m_ini.row(section, m);
            if (!holdsRow(row, psec, u"Observation", m))
                return;
            v.clear();
            const QByteArrayView code = m_obs.split(IniValue(row), &v);
            TAVRO3_SpeciesStruct* species = findSpecies(code);
            if (!species)
                warning(QStringLiteral("Unrecognized species code '") + DecodeAnsi(code) +
                            QStringLiteral("' in stand '") + stand->name + QStringLiteral("' plot ") +
                            plot->name,
                        row);
            TAVRO3_ObsStruct* obs = CTAVRO3DataStructs::NewObservation(plot);
            obs->species = species;
            m_obs.apply(obs, v, &m_scratch);
        }
    }

    if (m_trt.speciesColumn < 0)
        return;
    const int treatments = count(sec, QStringLiteral("Treatment count"));
    const KeptEntries::Section* section = m_ini.find(sec);
    for (int t = 0; t < treatments; ++t) {
        const QByteArrayView row = m_ini.row(section, t);
        if (!holdsRow(row, sec, u"Treatment", t))
            return;
        v.clear();
        const QByteArrayView code = m_trt.split(IniValue(row), &v);
        TAVRO3_SpeciesStruct* species = findSpecies(code);
        if (!species) {
            warning(QStringLiteral("Unrecognized species code '") + DecodeAnsi(code) +
                        QStringLiteral("' in stand '") + stand->name + QStringLiteral("' treatment ") +
                        number(t),
                    row);
            continue;
        }
        m_trt.apply(CTAVRO3DataStructs::GetTreatment(stand, species), v, &m_scratch);
    }
}

void Reader::run()
{
    const QString version = str(kHeading, QStringLiteral("Version"));
    if (str(kHeading, QStringLiteral("File Type")) != kFileType || version.isEmpty()) {
        error(QStringLiteral("Unknown file type"));
        return;
    }
    const int64_t fileVersion = VersionToNumber(version);
    m_older110 = fileVersion < VersionToNumber(QStringLiteral("1.1.0"));
    m_older105 = fileVersion < VersionToNumber(QStringLiteral("1.0.5"));

    readCodes();

    m_kb = readColumns(kKbRowTable, QStringLiteral("knowledgebase"));
    if (m_kb.speciesColumn < 0) {
        error(QStringLiteral("Can not find species field for knowledgebase species list"));
    } else {
        const int kbs = count(kHeading, QStringLiteral("Knowledgebase count"));
        for (int i = 0; i < kbs && !m_incomplete; ++i)
            readKnowledgebase(i);
    }

    m_obs = readColumns(kObsRowTable, QStringLiteral("observation"));
    m_obs.listDelimiter = str(kHeading, QStringLiteral("Observation DBH list delimiter"));
    if (m_obs.listDelimiter.isEmpty()) {
        m_obs.listDelimiter = QString::fromUtf16(kRowListDelimiter);
        warning(QStringLiteral("Missing observation DBH list delimiter, assuming default (semicolon)"));
    }
    m_obs.listDelimiterBytes = EncodeAnsi(m_obs.listDelimiter);
    if (m_obs.speciesColumn < 0)
        error(QStringLiteral("Can not find species field for observation list"));
    m_trt = readColumns(kTreatmentRowTable, QStringLiteral("treatment"));
    if (m_trt.speciesColumn < 0)
        warning(QStringLiteral(
            "Can not find species field for treatment list- treatments will not be imported"));
    if (m_obs.speciesColumn < 0 || m_incomplete)
        return;

    const int stands = count(kHeading, QStringLiteral("Stand count"));
    for (int i = 0; i < stands && !m_incomplete; ++i)
        readStand(i);
}

// ---------------------------------------------------------------- loading

// Fills ini with what the reader will look at and nothing else: the keys it
// reads, of the sections and rows that the counts declare. A file of sections
// or keys that nothing refers to then costs no memory beyond its text. The
// first pass finds the section lines and reads the heading, whose counts say
// which knowledgebases and stands are read; then those are read, then the
// plots their stands declare, each section once, and the rows beyond their
// records' counts go.
// Returns the number of entries kept.
long long loadReferenced(KeptEntries* ini, QByteArrayView text, const CTAVRO3DataStructs* data)
{
    static const QByteArray kCodesComplete = QStringView(kCodesCompleteKey).toLatin1();
    static const QByteArrayView kHeadingKeys[] = {
        "File Type", "Version", kCodesComplete, "Knowledgebase count",
        "Knowledgebase fields", "Knowledgebase field delimiter", "Stand count",
        "Observation fields", "Observation field delimiter", "Observation DBH list delimiter",
        "Treatment fields", "Treatment field delimiter", QByteArrayView()};
    static const QByteArrayView kKbKeys[] = {"Name",   "Description", "HighMu",
                                             "LowMu",  "Author",      "Email",
                                             "Species count", QByteArrayView()};
    static const QByteArrayView kStandKeys[] = {
        "Stand name", "Description", "Tally date", "Plot size", "Site class",
        "Knowledgebase index", "JYR variant", "New Seedlings", "Plot count",
        "Treatment count", QByteArrayView()};
    static const QByteArrayView kPlotKeys[] = {"Plot name", "Observation count", QByteArrayView()};

    // The sections' lines. A section line starts with '[', which other lines
    // seldom hold, so the search goes from one '[' to the next.
    struct Span
    {
        SectionName name;
        uint32_t slot;    // of its name among the sections that may be kept
        qsizetype begin;  // the line after the section's own
        qsizetype end;
    };
    std::vector<Span> spans;
    const char* const bytes = text.data();
    const qsizetype n = text.size();
    bool open = false;  // whether the last span runs on
    for (qsizetype from = 0; from < n;) {
        const void* bracket = std::memchr(bytes + from, '[', size_t(n - from));
        if (!bracket)
            break;
        const qsizetype at = static_cast<const char*>(bracket) - bytes;
        const void* found = std::memchr(bytes + at, '\n', size_t(n - at));
        const qsizetype lf = found ? static_cast<const char*>(found) - bytes : -1;
        from = lf < 0 ? n : lf + 1;
        if (at > 0 && bytes[at - 1] != '\n')
            continue;  // not at a line's start
        qsizetype len = (lf < 0 ? n : lf) - at;
        if (lf >= 0 && len > 0 && bytes[at + len - 1] == '\r')
            --len;
        QByteArrayView name;
        if (!IniSectionLine(QByteArrayView(bytes + at, len), &name))
            continue;
        if (open)
            spans.back().end = at;
        const SectionName section = parseSection(name);
        open = section.kind != SectionName::Other;
        if (open)
            spans.push_back({section, 0, at + len, n});
    }
    // Gives the spans that may be kept one slot per name, in name order,
    // which is mostly the file's own, after those given before.
    auto giveSlots = [&](auto mayKeep) {
        std::vector<size_t> order;
        for (size_t i = 0; i < spans.size(); ++i)
            if (mayKeep(spans[i].name))
                order.push_back(i);
        auto byName = [&spans](size_t a, size_t b) { return spans[a].name < spans[b].name; };
        if (!std::is_sorted(order.begin(), order.end(), byName))
            std::stable_sort(order.begin(), order.end(), byName);
        std::vector<SectionName> names;
        std::vector<uint32_t> slotOf(order.size());
        for (size_t k = 0; k < order.size(); ++k) {
            if (names.empty() || !(names.back() == spans[order[k]].name))
                names.push_back(spans[order[k]].name);
            slotOf[k] = uint32_t(names.size() - 1);
        }
        const uint32_t first = ini->addNames(names);
        for (size_t k = 0; k < order.size(); ++k)
            spans[order[k]].slot = first + slotOf[k];
    };

    // The line rules of CIniFile::AddText; a key is stored as SetString
    // stores it (an empty key is not). Rows of any index are kept here.
    long long kept = 0;
    auto read = [&](const Span& span, const QByteArrayView* fixed, QByteArrayView rowPrefix) {
        const bool codes = span.name.kind == SectionName::Codes;
        KeptEntries::Section* target = nullptr;  // made at its first kept key
        const auto readLine = [&](const IniLine<QByteArrayView>& line) {
            if (line.kind != IniLine<QByteArrayView>::Key)
                return;
            const QByteArrayView key = line.name, value = line.value;
            auto store = [&]() {
                if (!target)
                    target = ini->make(span.slot);
                return ini->add(value);
            };
            if (codes) {
                const QString symbol = DecodeAnsi(key);
                if (!data->speciesBySymbol.contains(symbol))
                    return;
                ++kept;
                if (!key.isEmpty()) {
                    const KeptEntries::Value v = store();
                    KeptEntries::setSymbol(target, symbol, v);
                }
                return;
            }
            if (!rowPrefix.isNull() && key.startsWith(rowPrefix)) {
                QByteArrayView rest;
                const int i = leadingIndex(key.sliced(rowPrefix.size()), &rest);
                if (i >= 0 && rest.isEmpty()) {
                    const KeptEntries::Value v = store();
                    KeptEntries::setRow(target, i, v);
                    return;
                }
            }
            for (const QByteArrayView* k = fixed; k && !k->isNull(); ++k)
                if (key == *k) {
                    const KeptEntries::Value v = store();
                    KeptEntries::setKey(target, *k, v);
                    if (span.name.kind == SectionName::Heading)
                        ++kept;
                    else
                        ++target->keyLines;  // counted once the counts are known
                    return;
                }
        };
        ForEachIniLine(text.sliced(span.begin, span.end - span.begin), IniQuoting::Plain, readLine);
    };
    ini->setText(text);
    // The heading and codes sort before the records' sections.
    auto headingOrCodes = [](const SectionName& name) {
        return name.kind == SectionName::Heading || name.kind == SectionName::Codes;
    };
    giveSlots(headingOrCodes);
    for (const Span& span : spans)
        if (headingOrCodes(span.name))
            read(span, span.name.kind == SectionName::Heading ? kHeadingKeys : nullptr, {});

    const SectionName heading{SectionName::Heading, -1, -1};
    auto count = [ini](const KeptEntries::Section* s, const char16_t* key) {
        return std::max(0, ini->GetInt(s, key));
    };
    const int kbs = count(ini->find(heading), u"Knowledgebase count");
    const int stands = count(ini->find(heading), u"Stand count");
    // Sections of records beyond those counts take nothing.
    giveSlots([kbs, stands](const SectionName& name) {
        if (name.kind == SectionName::Knowledgebase)
            return name.index < kbs;
        return (name.kind == SectionName::Stand || name.kind == SectionName::Plot) &&
               name.index < stands;
    });
    for (const Span& span : spans) {
        if (span.name.kind == SectionName::Knowledgebase && span.name.index < kbs)
            read(span, kKbKeys, "Species");
        else if (span.name.kind == SectionName::Stand && span.name.index < stands)
            read(span, kStandKeys, "Treatment");
    }
    // Then the plots that their stands' counts declare.
    for (const Span& span : spans) {
        if (span.name.kind != SectionName::Plot || span.name.index >= stands)
            continue;
        const KeptEntries::Section* stand = ini->find({SectionName::Stand, span.name.index, -1});
        if (span.name.plot < count(stand, u"Plot count"))
            read(span, kPlotKeys, "Observation");
    }
    // The rows that the counts declare.
    kept += ini->keepDeclared([&count](const SectionName& name, const KeptEntries::Section& s) {
        switch (name.kind) {
        case SectionName::Knowledgebase: return count(&s, u"Species count");
        case SectionName::Stand: return count(&s, u"Treatment count");
        case SectionName::Plot: return count(&s, u"Observation count");
        default: return 0;
        }
    });
    ini->finish();
    return kept;
}

// Stands first: they point to knowledgebases. The records free their own
// plots, rows, treatments and results; species, codes and variants stay.
void clearDocument(CTAVRO3DataStructs* data)
{
    data->stands.clear();
    data->knowledgebases.clear();
}

// Reads the file's bytes, which must outlive nothing but this call.
void readInto(CTAVRO3DataStructs* data, QByteArrayView bytes, const QString& path,
              ReadProblems* problems)
{
    KeptEntries ini;
    const long long entries = loadReferenced(&ini, bytes, data);
    Reader(data, ini, entries + 1024, path, problems).run();
}

}  // namespace

bool CTAVRO3DataStructs::WriteDataFile(const CTAVRO3DataStructs* data, const QString& path,
                                       DataFileWriteResult* result)
{
    if (result)
        *result = DataFileWriteResult();
    if (!data) {
        if (result)
            result->error = QStringLiteral("There is no document to write.");
        return false;
    }
    Writer w(result);
    writeDataFile(*data, w);
    w.finish();
    QString error;
    if (!WriteFileAtomically(path, w.bytes, &error)) {
        if (result)
            result->error = error;
        return false;
    }
    return true;
}

bool CTAVRO3DataStructs::ReadDataFile(CTAVRO3DataStructs* data, const QString& path,
                                      ReadProblems* problems)
{
    ReadProblems local;
    ReadProblems& p = problems ? *problems : local;
    p = ReadProblems();
    if (!data)
        return false;
    clearDocument(data);
    QByteArray bytes;
    QString why;
    if (!ReadFileBytes(path, kMaxDocumentFileSize, &bytes, &why)) {
        p.AddError(CannotReadText(QStringLiteral("Could not open file '") + path + u'\'', path, why), path);
    }
    readInto(data, bytes, path, &p);
    return p.errors.isEmpty();
}

bool ReadDataFileBytes(CTAVRO3DataStructs* data, QByteArrayView bytes, ReadProblems* problems)
{
    ReadProblems local;
    ReadProblems& p = problems ? *problems : local;
    p = ReadProblems();
    if (!data)
        return false;
    clearDocument(data);
    readInto(data, bytes, QString(), &p);
    return p.errors.isEmpty();
}

QString DataFileErrorHeading()
{
    return QStringLiteral("ERROR- The following errors where found: \n\n");
}

QString DataFileWarningHeading()
{
    return QStringLiteral("WARNING- The file was read with the following warnings: \n\n");
}

QString DataFileProblemsText(const ReadProblems& problems)
{
    return ProblemsText(problems, DataFileErrorHeading(), DataFileWarningHeading());
}
