#include "model/DataFile.h"

#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "model/PlotSize.h"
#include "model/RowFields.h"
#include "platform/IniFile.h"
#include "platform/IniRules.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "platform/Version.h"

#include <QFile>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <cmath>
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

// Whether a value holds a character that the file cannot hold as it is.
bool mayLose(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return true;
    return false;
}

// The heading and code sections go through a CIniFile; the knowledgebase,
// stand and plot sections, where nearly all of the text is, are appended
// straight to a text as CIniFile::ToText writes them, with the refusals of
// CIniFile::SetString, and that text to the file's bytes record by record.
// Their keys are fixed and never repeat in a section.
class Writer
{
public:
    explicit Writer(QStringList* lostFields, QStringList* flattenedFields = nullptr)
        : m_lost(lostFields), m_flattened(flattenedFields)
    {
    }

    CIniFile ini;      // the heading and the codes
    QString body;      // the sections after them, not yet in bytes
    QByteArray bytes;  // of the file

    // Adds the body to the bytes.
    void flush()
    {
        AppendTextFileBytes(&bytes, body);
        body.truncate(0);
    }

    void text(const QString& section, const QString& key, const QString& value,
              const QString& field)
    {
        noteLost(value, field);
        ini.SetString(section, key, value, true);
    }
    void quoted(const QString& section, const QString& key, const QString& value)
    {
        ini.SetString(section, key, value, true);
    }
    void bare(const QString& section, const QString& key, const QString& value)
    {
        ini.SetString(section, key, value, false);
    }

    // Sections of the body: begin, then its keys, then end.
    void begin(QStringView section) { AppendIniSection(&body, section); }
    void end() { body += u'\n'; }
    void put(QStringView key, QStringView value, bool quote)
    {
        if (value.contains(u'\n'))
            return;
        AppendIniKey(&body, key, value, quote);
    }
    void putText(QStringView key, const QString& value, const QString& field)
    {
        noteLost(value, field);
        put(key, value, true);
    }
    void putInt(QStringView key, int value)
    {
        body += key;
        body += u'=';
        body += QString::number(value);
        body += u'\n';
    }
    // A row as AppendRowText writes it, in quotes, under key and its index.
    template <class Row>
    void putRow(QStringView key, int index, const RowTable<Row>& table, const Row& row)
    {
        const qsizetype start = body.size();
        body += key;
        body += QString::number(index);
        body += u"=\"";
        const qsizetype valueStart = body.size();
        AppendRowText(&body, table, row);
        if (QStringView(body).sliced(valueStart).contains(u'\n')) {
            body.truncate(start);
            return;
        }
        body += u"\"\n";
    }

    // A one-line value: its line breaks become blanks, and the field is noted.
    QString oneLine(const QString& value, const QString& field)
    {
        if (!hasLineBreak(value))
            return value;
        if (m_flattened)
            m_flattened->append(field);
        return singleLine(value);
    }
    static bool hasLineBreak(QStringView value)
    {
        return value.contains(u'\n') || value.contains(u'\r');
    }

    void noteLost(const QString& value, const QString& field)
    {
        if (m_lost && mayLose(value)) {
            int lost = 0;
            EncodeAnsi(value, &lost);
            if (lost > 0)
                m_lost->append(field);
        }
    }

private:
    QStringList* m_lost;
    QStringList* m_flattened;
};

// A row kind's column list and delimiter in the heading.
template <class Row>
void writeColumns(Writer& w, const RowTable<Row>& table)
{
    w.quoted(kHeading, QString::fromUtf16(table.listKey), ColumnListText(table));
    w.quoted(kHeading, QString::fromUtf16(table.delimiterKey), QString::fromUtf16(kRowDelimiter));
}

void buildDataFile(const CTAVRO3DataStructs& data, Writer& w)
{
    w.quoted(kHeading, QStringLiteral("File Type"), kFileType);
    w.quoted(kHeading, QStringLiteral("Version"), kFormatVersion);
    w.quoted(kHeading, QStringLiteral("TAVRO-3 Version"), CVersionInfo().GetVersionString());
    w.quoted(kHeading, QString::fromUtf16(kCodesCompleteKey), QStringLiteral("TRUE"));

    const QString mnemonics = QStringLiteral("Mnemonics");
    for (const auto& s : data.speciesList) {
        if (!s->mnemonic.isEmpty()) {
            const QString field = QStringLiteral("Mnemonic code of ") + s->symbol;
            w.text(mnemonics, s->symbol, w.oneLine(s->mnemonic, field), field);
        }
    }
    const QString numeric = QStringLiteral("Numeric codes");
    for (const auto& s : data.speciesList)
        if (s->numericCode > 0)
            w.quoted(numeric, s->symbol, number(s->numericCode));

    w.bare(kHeading, QStringLiteral("Knowledgebase count"), number(int(data.knowledgebases.size())));
    writeColumns(w, kKbRowTable);
    w.bare(kHeading, QStringLiteral("Stand count"), number(int(data.stands.size())));
    writeColumns(w, kObsRowTable);
    w.quoted(kHeading, QStringLiteral("Observation DBH list delimiter"),
             QString::fromUtf16(kRowListDelimiter));
    writeColumns(w, kTreatmentRowTable);
    w.bytes = TextFileBytes(w.ini.ToText());  // all of the heading and the codes

    QHash<const TAVRO3_KnowledgebaseStruct*, int> kbIndex;
    for (size_t i = 0; i < data.knowledgebases.size(); ++i)
        kbIndex.insert(data.knowledgebases[i].get(), int(i));

    for (size_t i = 0; i < data.knowledgebases.size(); ++i) {
        const TAVRO3_KnowledgebaseStruct& kb = *data.knowledgebases[i];
        const QString label = QStringLiteral("Knowledgebase ") + number(int(i) + 1);
        w.begin(QStringLiteral("Knowledgebase") + number(int(i)));
        const QString nameField = label + QStringLiteral(" name");
        w.putText(u"Name", w.oneLine(kb.name, nameField), nameField);
        w.putText(u"Description", storedDescription(kb.description),
                  label + QStringLiteral(" description"));
        w.putInt(u"Species count", int(kb.rows.size()));
        for (size_t j = 0; j < kb.rows.size(); ++j)
            if (kb.rows[j]->species)
                w.putRow(u"Species", int(j), kKbRowTable, *kb.rows[j]);
        w.end();
        w.flush();
    }

    // A stand's section holds its treatments, written after its plots'
    // sections are begun; so the plots are written into a text of their own.
    Writer plots(nullptr);
    for (size_t i = 0; i < data.stands.size(); ++i) {
        const TAVRO3_StandStruct& st = *data.stands[i];
        const QString sec = QStringLiteral("Stand") + number(int(i));
        const QString label = QStringLiteral("Stand ") + number(int(i) + 1);
        w.begin(sec);
        const QString nameField = label + QStringLiteral(" name");
        w.putText(u"Stand name", w.oneLine(st.name, nameField), nameField);
        w.putText(u"Description", storedDescription(st.description),
                  label + QStringLiteral(" description"));
        const QString dateField = label + QStringLiteral(" tally date");
        w.putText(u"Tally date", w.oneLine(st.tallyDate, dateField), dateField);
        w.put(u"Plot size", decimal(st.plotSize), false);
        w.putInt(u"Site class", st.siteClass);
        const auto kb = kbIndex.constFind(st.knowledgebase);
        if (st.knowledgebase && kb != kbIndex.constEnd())
            w.putInt(u"Knowledgebase index", *kb);
        if (st.ccfVariant)
            w.put(u"JYR variant", singleLine(st.ccfVariant->code), true);
        QString seedlings;
        for (const TAVRO3_SpeciesStruct* s : st.newSeedlings)
            if (s)
                seedlings += s->symbol + u',';
        w.put(u"New Seedlings", seedlings, true);
        w.putInt(u"Plot count", int(st.plots.size()));
        plots.body.clear();
        for (size_t k = 0; k < st.plots.size(); ++k) {
            const TAVRO3_PlotStruct& plot = *st.plots[k];
            plots.begin(sec + QStringLiteral("Plot") + number(int(k)));
            if (mayLose(plot.name) || Writer::hasLineBreak(plot.name)) {
                const QString field =
                    label + QStringLiteral(" plot ") + number(int(k) + 1) + QStringLiteral(" name");
                w.noteLost(plot.name, field);
                plots.put(u"Plot name", w.oneLine(plot.name, field), true);
            } else {
                plots.put(u"Plot name", plot.name, true);
            }
            plots.putInt(u"Observation count", int(plot.observations.size()));
            for (size_t m = 0; m < plot.observations.size(); ++m)
                plots.putRow(u"Observation", int(m), kObsRowTable, *plot.observations[m]);
            plots.end();
        }
        w.putInt(u"Treatment count", int(st.treatments.size()));
        for (size_t t = 0; t < st.treatments.size(); ++t)
            w.putRow(u"Treatment", int(t), kTreatmentRowTable, *st.treatments[t]);
        w.end();
        w.body += plots.body;
        w.flush();
    }
}

// ---------------------------------------------------------------- kept entries

// QStringView::trimmed as the INI rules trim (fast on ASCII).
inline QStringView trimmedView(QStringView s)
{
    return IniTrimmed(s);
}

// A value as CIniFile::GetString gives it with unquote.
QStringView unquoted(QStringView value)
{
    return IniValue(value);
}

// What the reader keeps of the file, by the rules of CIniFile: the last value
// of each key, by section; a section is there once it holds a key. The
// values are views into the file's text. A record's own keys are found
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
        std::vector<std::pair<QStringView, Value>> keys;  // names of static storage
        std::vector<std::pair<int, Value>> rows;          // by index once finished
        QHash<QString, Value> symbols;                    // of the code sections
    };

    // The section named name, made when it is not there yet.
    Section* make(QStringView name, bool codes)
    {
        Section& s = m_sections[name.toString()];
        s.codes = codes;
        return &s;
    }
    // The text that the values are views into; it must outlive them.
    void setText(QStringView text) { m_text = text; }
    Value add(QStringView value) { return {value.data() - m_text.data(), value.size()}; }
    static void setKey(Section* s, QStringView name, Value v)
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

    // Rows in index order, the last of each index kept.
    void finish()
    {
        for (Section& s : m_sections) {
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

    const Section* find(const QString& name) const
    {
        const auto it = m_sections.constFind(name);
        return it == m_sections.constEnd() ? nullptr : &*it;
    }
    bool HasSection(const QString& name) const { return m_sections.contains(name); }

    // The value as it stands in the file (trimmed), empty when there is none.
    QStringView raw(const Section* s, QStringView key) const
    {
        if (!s)
            return {};
        if (s->codes) {
            const auto it = s->symbols.constFind(key.toString());
            return it == s->symbols.constEnd() ? QStringView() : view(*it);
        }
        for (const auto& [name, value] : s->keys)
            if (name == key)
                return view(value);
        return {};
    }
    QStringView row(const Section* s, int index) const
    {
        if (!s)
            return {};
        const auto& rows = s->rows;
        // Rows are nearly always in order and complete.
        if (size_t(index) < rows.size() && rows[size_t(index)].first == index)
            return view(rows[size_t(index)].second);
        const auto it = std::lower_bound(rows.begin(), rows.end(), index,
                                         [](const auto& r, int i) { return r.first < i; });
        return it != rows.end() && it->first == index ? view(it->second) : QStringView();
    }

    // As CIniFile gives them.
    QString GetString(const QString& section, QStringView key, bool unquote) const
    {
        const QStringView v = raw(find(section), key);
        return (unquote ? unquoted(v) : trimmedView(v)).toString();
    }
    int GetInt(const QString& section, QStringView key) const
    {
        return ReadLeadingInt(unquoted(raw(find(section), key)));
    }
    double GetDouble(const QString& section, QStringView key) const
    {
        return ParseDoublePrefix(unquoted(raw(find(section), key)));
    }
    bool GetBool(const QString& section, QStringView key) const
    {
        return AsciiCompareNoCase(unquoted(raw(find(section), key)), u"TRUE") == 0;
    }

    // The 1-based line a view into the text starts on; 0 for any other view.
    // Views asked for in file order cost one pass over the text in all.
    int lineOf(QStringView value) const
    {
        const QChar* at = value.data();
        if (!at || at < m_text.data() || at > m_text.data() + m_text.size())
            return 0;
        const qsizetype offset = at - m_text.data();
        if (offset < m_lineOffset) {
            m_lineOffset = 0;
            m_lineNumber = 1;
        }
        m_lineNumber += int(m_text.sliced(m_lineOffset, offset - m_lineOffset).count(u'\n'));
        m_lineOffset = offset;
        return m_lineNumber;
    }

private:
    QStringView view(Value v) const { return m_text.sliced(v.offset, v.size); }

    QHash<QString, Section> m_sections;
    QStringView m_text;
    mutable qsizetype m_lineOffset = 0;  // where the last line count stopped
    mutable int m_lineNumber = 1;        // the line at m_lineOffset
};

// ---------------------------------------------------------------- reader

// The pieces of a row, as views into its text.
using RowPieces = QVarLengthArray<QStringView, 16>;

// SplitString(text, delimiters, true, true, ...) without copies: the pieces
// between delimiter characters outside double quotes, trimmed, then without
// their quotes.
void splitRow(QStringView text, QStringView delimiters, RowPieces* out)
{
    if (text.isEmpty())
        return;
    qsizetype start = 0;
    auto finish = [&](qsizetype end) {
        QStringView piece = trimmedView(text.sliced(start, end - start));
        if (piece.size() >= 2 && piece.startsWith(u'"') && piece.endsWith(u'"'))
            piece = piece.sliced(1, piece.size() - 2);
        out->push_back(piece);
    };
    bool inQuotes = false;
    const char16_t* const chars = text.utf16();
    const qsizetype n = text.size();
    const bool oneDelimiter = delimiters.size() == 1;
    const char16_t delimiter = oneDelimiter ? delimiters[0].unicode() : 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i];
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (oneDelimiter ? c == delimiter : delimiters.contains(QChar(c)))) {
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
    int speciesColumn = -1;                // last column naming the species
    std::vector<std::vector<const ColumnRule<Row>*>> rules;  // per column

    // The row's pieces and its species code (empty when the row is too short).
    // The pieces and the code share row's characters, which must outlive them.
    QString split(QStringView row, RowPieces* pieces) const
    {
        splitRow(row, delimiter, pieces);
        if (speciesColumn >= pieces->size())
            return QString();
        const QStringView code = pieces->at(speciesColumn);
        return QString::fromRawData(reinterpret_cast<const QChar*>(code.utf16()), code.size());
    }
    size_t usable(const RowPieces& pieces) const
    {
        return std::min(rules.size(), size_t(pieces.size()));
    }
    void apply(Row* row, const RowPieces& pieces) const;
};

// Every rule of every column, left to right; sums to add after the row and
// list texts (the last column of a list counts) are taken at the end.
template <class Row>
void Columns<Row>::apply(Row* row, const RowPieces& v) const
{
    QVarLengthArray<std::pair<int Row::*, int>, 2> later;
    QVarLengthArray<std::pair<DoubleList Row::*, QStringView>, 1> lists;
    auto slot = [](auto& pairs, auto member) -> auto& {
        for (auto& p : pairs)
            if (p.first == member)
                return p.second;
        pairs.push_back({member, {}});
        return pairs.back().second;
    };
    const size_t n = usable(v);
    for (size_t c = 0; c < n; ++c) {
        const QStringView t = v[qsizetype(c)];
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
    RowPieces pieces;
    for (const auto& [member, text] : lists) {
        const QStringView list = trimmedView(text);
        if (list.isEmpty())
            continue;
        pieces.clear();
        splitRow(list, listDelimiter, &pieces);
        for (const QStringView p : pieces)
            (row->*member).push_back(finite(ParseDoublePrefix(p)));
    }
}

class Reader
{
public:
    Reader(CTAVRO3DataStructs* data, const KeptEntries& ini, long long budget, const QString& path,
           DataFileProblems* problems)
        : m_data(data), m_ini(ini), m_budget(budget), m_path(path), m_p(problems)
    {
    }

    void run();

private:
    QString str(const QString& sec, QStringView key) const { return m_ini.GetString(sec, key, true); }
    // at: a view into the text that names the line; none gives line 0.
    void error(const QString& text, QStringView at = {})
    {
        m_p->AddError(text, m_path, m_ini.lineOf(at));
    }
    void warning(const QString& text, QStringView at = {})
    {
        m_p->AddWarning(text, m_path, m_ini.lineOf(at));
    }

    int count(const QString& sec, const QString& key) const;
    int takeCount(const QString& sec, const QString& key);
    bool holds(const QString& sec, const QString& key = QString());
    bool holdsRow(QStringView value, const QString& sec, const char16_t* prefix, int index);
    bool missing(const QString& sec, const QString& key);
    template <class Row>
    Columns<Row> readColumns(const RowTable<Row>& table, const QString& what);
    TAVRO3_SpeciesStruct* findSpecies(const QString& code) const;
    void readCodes();
    void readKnowledgebase(int index);
    void readStand(int index);

    CTAVRO3DataStructs* m_data;
    const KeptEntries& m_ini;
    long long m_budget;
    QString m_path;
    DataFileProblems* m_p;
    bool m_incomplete = false;
    bool m_older110 = false;
    bool m_older105 = false;
    Columns<TAVRO3_KbSpeciesStruct> m_kb;
    Columns<TAVRO3_ObsStruct> m_obs;
    Columns<TAVRO3_TreatmentStruct> m_trt;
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
    if (key.isEmpty() ? m_ini.HasSection(sec) : !m_ini.GetString(sec, key, false).isEmpty())
        return true;
    return missing(sec, key);
}

// holds for a row whose value (as the file has it) was found already.
bool Reader::holdsRow(QStringView value, const QString& sec, const char16_t* prefix, int index)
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
    RowPieces v;
    for (int j = 0; j < rows; ++j) {
        // A row without a species is left out by the writer: no row, no warning.
        const QStringView row = unquoted(m_ini.row(section, j));
        if (row.isEmpty())
            continue;
        v.clear();
        const QString code = m_kb.split(row, &v);
        TAVRO3_SpeciesStruct* species = findSpecies(code);
        if (!species) {
            warning(QStringLiteral("Unrecognized species code '") + code + u'\'', row);
            continue;
        }
        m_kb.apply(CTAVRO3DataStructs::NewKbSpecies(kb, species), v);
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
    const QString sizeHead = QStringLiteral("The plot size for stand: '") + stand->name +
                             QStringLiteral("' (") + decimal(read) + QStringLiteral(") is ");
    const FittedPlotSize fitted = FitStoredPlotSize(read);
    const QStringView sizeAt = m_ini.raw(m_ini.find(sec), u"Plot size");
    if (fitted.fit == PlotSizeFit::TooLarge)
        warning(sizeHead + QStringLiteral("greater than the TAVRO standard plot size of 1/100.  "
                                          "The plot size will be set to 1/100 acres."),
                sizeAt);
    else if (fitted.fit == PlotSizeFit::TooSmall)
        warning(sizeHead + QStringLiteral("less than the TAVRO minimum plot size of 1/300.  "
                                          "The plot size will be set to 1/300 acres."),
                sizeAt);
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
    RowPieces v;
    for (int k = 0; k < plots; ++k) {
        const QString psec = sec + QStringLiteral("Plot") + number(k);
        if (!holds(psec))
            return;
        TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
        plot->name = str(psec, QStringLiteral("Plot name"));
        const int rows = count(psec, QStringLiteral("Observation count"));
        const KeptEntries::Section* section = m_ini.find(psec);
        for (int m = 0; m < rows; ++m) {
            const QStringView row = m_ini.row(section, m);
            if (!holdsRow(row, psec, u"Observation", m))
                return;
            v.clear();
            const QString code = m_obs.split(unquoted(row), &v);
            TAVRO3_SpeciesStruct* species = findSpecies(code);
            if (!species)
                warning(QStringLiteral("Unrecognized species code '") + code +
                            QStringLiteral("' in stand '") + stand->name + QStringLiteral("' plot ") +
                            plot->name,
                        row);
            TAVRO3_ObsStruct* obs = CTAVRO3DataStructs::NewObservation(plot);
            obs->species = species;
            m_obs.apply(obs, v);
        }
    }

    if (m_trt.speciesColumn < 0)
        return;
    const int treatments = count(sec, QStringLiteral("Treatment count"));
    const KeptEntries::Section* section = m_ini.find(sec);
    for (int t = 0; t < treatments; ++t) {
        const QStringView row = m_ini.row(section, t);
        if (!holdsRow(row, sec, u"Treatment", t))
            return;
        v.clear();
        const QString code = m_trt.split(unquoted(row), &v);
        TAVRO3_SpeciesStruct* species = findSpecies(code);
        if (!species) {
            warning(QStringLiteral("Unrecognized species code '") + code +
                        QStringLiteral("' in stand '") + stand->name + QStringLiteral("' treatment ") +
                        number(t),
                    row);
            continue;
        }
        m_trt.apply(CTAVRO3DataStructs::GetTreatment(stand, species), v);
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

// The index that number() writes at the start of text (digits, no leading
// zero); -1 when there is none. *rest gets what follows it.
int leadingIndex(QStringView text, QStringView* rest)
{
    qsizetype n = 0;
    long long value = 0;
    while (n < text.size() && text[n] >= u'0' && text[n] <= u'9' && value <= INT_MAX) {
        value = value * 10 + (text[n].unicode() - u'0');
        ++n;
    }
    if (n == 0 || value > INT_MAX || (text[0] == u'0' && n > 1))
        return -1;
    *rest = text.sliced(n);
    return int(value);
}

// The record a section holds, as the reader names the sections.
struct SectionName
{
    enum Kind { Other, Heading, Codes, Knowledgebase, Stand, Plot } kind = Other;
    int index = -1;  // of the knowledgebase or stand
    int plot = -1;
};

SectionName parseSection(QStringView name)
{
    SectionName s;
    QStringView rest;
    if (name == kHeading) {
        s.kind = SectionName::Heading;
    } else if (name == u"Mnemonics" || name == u"Numeric codes") {
        s.kind = SectionName::Codes;
    } else if (name.startsWith(u"Knowledgebase")) {
        s.index = leadingIndex(name.sliced(13), &rest);
        if (s.index >= 0 && rest.isEmpty())
            s.kind = SectionName::Knowledgebase;
    } else if (name.startsWith(u"Stand")) {
        s.index = leadingIndex(name.sliced(5), &rest);
        if (s.index >= 0 && rest.isEmpty()) {
            s.kind = SectionName::Stand;
        } else if (s.index >= 0 && rest.startsWith(u"Plot")) {
            s.plot = leadingIndex(rest.sliced(4), &rest);
            if (s.plot >= 0 && rest.isEmpty())
                s.kind = SectionName::Plot;
        }
    }
    return s;
}

// Fills ini with what the reader will look at and nothing else: the keys it
// reads, of the sections and rows that the counts declare. A file of sections
// or keys that nothing refers to then costs no memory beyond its text. Four
// passes, as each level's counts stand in the level above: the heading, then
// knowledgebases and stands, then their rows and the plots, then tally rows.
// Returns the number of entries kept.
long long loadReferenced(KeptEntries* ini, QStringView text, const CTAVRO3DataStructs* data)
{
    // Views, so that a key is compared by its length first.
    static const QStringView kHeadingKeys[] = {
        u"File Type", u"Version", QStringView(kCodesCompleteKey), u"Knowledgebase count",
        u"Knowledgebase fields", u"Knowledgebase field delimiter", u"Stand count",
        u"Observation fields", u"Observation field delimiter", u"Observation DBH list delimiter",
        u"Treatment fields", u"Treatment field delimiter", QStringView()};
    static const QStringView kKbKeys[] = {u"Name", u"Description", u"HighMu", u"LowMu",
                                          u"Author", u"Email", u"Species count", QStringView()};
    static const QStringView kStandKeys[] = {
        u"Stand name", u"Description", u"Tally date", u"Plot size", u"Site class",
        u"Knowledgebase index", u"JYR variant", u"New Seedlings", u"Plot count",
        u"Treatment count", QStringView()};
    static const QStringView kPlotKeys[] = {u"Plot name", u"Observation count", QStringView()};
    // Knowledgebases, stands and plots: their own keys in one pass, their rows
    // in the next.
    struct Level
    {
        const QStringView* keys;
        QStringView rowPrefix;
        const char16_t* rowCount;
        int pass;
    };
    static const Level kLevels[] = {{kKbKeys, u"Species", u"Species count", 2},
                                    {kStandKeys, u"Treatment", u"Treatment count", 2},
                                    {kPlotKeys, u"Observation", u"Observation count", 3}};

    auto count = [&](const QString& sec, const char16_t* key) {
        return std::max(0, ini->GetInt(sec, QStringView(key)));
    };
    long long kept = 0;
    int pass = 1;
    int kbs = 0, stands = 0;

    // What the current section keeps in this pass, worked out once per section.
    QStringView current;
    KeptEntries::Section* target = nullptr;  // made at its first kept key
    const QStringView* fixed = nullptr;  // the keys of the section's record
    QStringView rowPrefix;               // "Species", "Treatment", "Observation"
    int rows = 0;                            // how many rows are declared
    bool codes = false;
    auto enter = [&](QStringView sec) {
        current = sec;
        target = nullptr;
        fixed = nullptr;
        rowPrefix = QStringView();
        codes = false;
        const SectionName n = parseSection(sec);
        const Level* level = nullptr;
        switch (n.kind) {
        case SectionName::Heading:
            fixed = pass == 1 ? kHeadingKeys : nullptr;
            return;
        case SectionName::Codes:
            codes = pass == 1;
            return;
        case SectionName::Knowledgebase:
            level = n.index < kbs ? &kLevels[0] : nullptr;
            break;
        case SectionName::Stand:
            level = n.index < stands ? &kLevels[1] : nullptr;
            break;
        case SectionName::Plot:
            if (n.index < stands && pass >= 3 &&
                n.plot < count(QStringLiteral("Stand") + number(n.index), u"Plot count"))
                level = &kLevels[2];
            break;
        case SectionName::Other:
            return;
        }
        if (level && pass == level->pass)
            fixed = level->keys;
        if (level && pass == level->pass + 1) {
            rowPrefix = level->rowPrefix;
            rows = count(sec.toString(), level->rowCount);
        }
    };
    // The line rules of CIniFile::AddText; a key is stored as SetString
    // stores it (an empty key is not).
    auto onLine = [&](QStringView line) {
        if (IsIniComment(line))
            return;
        QStringView name;
        if (IniSectionLine(line, &name)) {
            enter(name);
            return;
        }
        if (!fixed && rowPrefix.isNull() && !codes)
            return;  // nothing of this section is kept in this pass
        QStringView key, value;
        if (!IniKeyLine(line, &key, &value) || current.isEmpty())
            return;
        auto store = [&]() {
            if (!target)
                target = ini->make(current, codes);
            return ini->add(value);
        };
        if (codes) {
            const QString symbol = key.toString();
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
            QStringView rest;
            const int i = leadingIndex(key.sliced(rowPrefix.size()), &rest);
            if (i >= 0 && i < rows && rest.isEmpty()) {
                ++kept;
                const KeptEntries::Value v = store();
                KeptEntries::setRow(target, i, v);
                return;
            }
        }
        for (const QStringView* k = fixed; k && !k->isNull(); ++k)
            if (key == *k) {
                ++kept;
                const KeptEntries::Value v = store();
                KeptEntries::setKey(target, *k, v);
                return;
            }
    };
    // The first pass notes where each section's lines are, so that the
    // others go through only the sections they keep something of.
    struct Span
    {
        QStringView name;
        qsizetype begin;  // the line after the section's own
        qsizetype end;
    };
    std::vector<Span> spans;
    ini->setText(text);
    enter(QStringView());
    ForEachTextLine(text, [&](QStringView line) {
        onLine(line);
        if (!current.data() || (!spans.empty() && spans.back().name.data() == current.data()))
            return;
        const qsizetype begin = line.data() - text.data() + line.size();
        if (!spans.empty())
            spans.back().end = line.data() - text.data();
        spans.push_back({current, begin, text.size()});
    });
    kbs = count(kHeading, u"Knowledgebase count");
    stands = count(kHeading, u"Stand count");
    for (pass = 2; pass <= 4; ++pass) {
        for (const Span& span : spans) {
            enter(span.name);
            if (fixed || !rowPrefix.isNull() || codes)
                ForEachTextLine(text.sliced(span.begin, span.end - span.begin), onLine);
        }
    }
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

void readInto(CTAVRO3DataStructs* data, QString text, const QString& path,
              DataFileProblems* problems)
{
    KeptEntries ini;
    const long long entries = loadReferenced(&ini, text, data);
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
    Writer w(result ? &result->lostFields : nullptr, result ? &result->flattenedFields : nullptr);
    buildDataFile(*data, w);
    QString error;
    if (!WriteFileAtomically(path, w.bytes, &error)) {
        if (result)
            result->error = error;
        return false;
    }
    return true;
}

bool CTAVRO3DataStructs::ReadDataFile(CTAVRO3DataStructs* data, const QString& path,
                                      DataFileProblems* problems)
{
    DataFileProblems local;
    DataFileProblems& p = problems ? *problems : local;
    p = DataFileProblems();
    if (!data)
        return false;
    clearDocument(data);
    QByteArray bytes;
    QFile file(path);
    bool opened = file.open(QIODevice::ReadOnly);
    if (opened) {
        bytes = file.readAll();
        opened = file.error() == QFileDevice::NoError;
    }
    if (!opened) {
        p.AddError(QStringLiteral("Could not open file '") + path + u'\'', path);
        bytes.clear();
    }
    QString text = DecodeAnsi(bytes);
    bytes = QByteArray();  // not held beside its text
    readInto(data, std::move(text), path, &p);
    return p.errors.isEmpty();
}

bool ReadDataFileBytes(CTAVRO3DataStructs* data, QByteArrayView bytes, DataFileProblems* problems)
{
    DataFileProblems local;
    DataFileProblems& p = problems ? *problems : local;
    p = DataFileProblems();
    if (!data)
        return false;
    clearDocument(data);
    readInto(data, DecodeAnsi(bytes), QString(), &p);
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

QString DataFileProblemsText(const DataFileProblems& problems)
{
    return ProblemsText(problems, DataFileErrorHeading(), DataFileWarningHeading());
}
