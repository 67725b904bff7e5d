// The knowledgebase fact file ("qkb").

#include "import/kb/OldKbImport.h"

#include "model/DataStructs.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <map>
#include <type_traits>

namespace {

using D = CTAVRO3DataStructs;

// A fact: its name, where its argument text starts (1-based) and how many
// characters end the line after it.
struct Fact
{
    // Matched as the beginning of a line, so no fact's name may be the beginning of another's.
    const char16_t* name;
    // Tied to the length of name: the argument starts after the name and one more character, or
    // two for kName. tavro_ranking has 13 characters, so its argument starts at character 15.
    // Changing a name means changing this too.
    int start;
    int dropped;
};
const Fact kName{u"tavro_kb_name", 16, 3};
const Fact kAttrib{u"tavro_kb_id_attrib", 20, 1};
const Fact kSpeciesName{u"tavro_species_name", 20, 1};
const Fact kSpeciesCode{u"tavro_species_code", 20, 1};
const Fact kRanking{u"tavro_ranking", 15, 2};
const Fact kStem{u"tavro_stem_parameters", 23, 2};
const Fact kSproutConst{u"tavro_sprouting_constant", 26, 2};
const Fact kSproutLogistic{u"tavro_sprouting_logistic", 26, 2};
const Fact kEstablish{u"tavro_establishment_constant", 30, 2};

bool isFact(const QString& line, const Fact& f)
{
    // The match is case-sensitive and starts at the first character, so an indented line is no
    // fact.
    return line.startsWith(QStringView(f.name));
}

QString argument(const QString& line, const Fact& f)
{
    // For the line tavro_ranking("7",s,3). of 23 characters, from is 14 and length is 23 - 14 - 2
    // = 7, which leaves "7",s,3 as the argument. A line too short for its fact gives an empty
    // argument.
    const qsizetype from = f.start - 1;
    const qsizetype length = line.size() - from - f.dropped;
    return length > 0 ? line.mid(from, length) : QString();
}

QStringList pieces(const QString& line, const Fact& f)
{
    QStringList out;
    SplitFields(argument(line, f), QStringLiteral(","), false, true, &out);
    return out;
}

// A piece less its first and last characters (the quotes of a value).
QString stripped(const QString& piece)
{
    // The two characters are removed without a look at what they are, so this is only for pieces
    // that the format puts in quotes: a bare 12 would become empty.
    return piece.size() < 2 ? QString() : piece.mid(1, piece.size() - 2);
}

}  // namespace

// Each target is a common name of the built-in species list.
std::span<const QkbSynonym> QkbSynonyms()
{
    // The search texts must be lower case, because they are sought in a lower-cased name with case
    // respected. The replacements may have capitals, as the species lookup folds case afterwards.
    static const QkbSynonym table[] = {
        {u"tuliptree", u"yellow-poplar"},
        {u"cucumber", u"cucumber tree"},
        {u"beech", u"American beech"},
        {u"dogwood", u"flowering dogwood"},
        {u"shangbark hickory", u"shagbark hickory"},
        {u"white pine", u"eastern white pine"},
        {u"table moutain pine", u"table mountain pine"},
        {u"fraser magnolia", u"Fraser magnolia"},
        {u"fire cherry", u"pin cherry"},
        {u"hophorn", u"eastern hophornbeam"},
    };
    return table;
}

namespace {

// Reads one file in one call of run(): the description, then the species ids, then the values that
// refer to those ids. The steps share m_kb, m_ids and m_rows, so their order matters, and a reader
// is meant for a single run.
class QkbReader
{
public:
    QkbReader(CTAVRO3DataStructs* data, const QStringList& lines) : m_data(data), m_lines(lines) {}
    ReadProblems run();

private:
    void readDescription();
    void readSpecies();
    TAVRO3_KbSpeciesStruct* row(int id);
    TAVRO3_KbSpeciesStruct* rowOf(const QString& piece);
    template <class T>
    T number(ValueKind kind, const QString& text, const char* column);
    void applyValues();

    CTAVRO3DataStructs* m_data;
    // A reference, so the caller's list has to outlive the reader.
    const QStringList& m_lines;
    ReadProblems m_p;
    TAVRO3_KnowledgebaseStruct* m_kb = nullptr;
    struct Named
    {
        QString text;  // name or code
        int line;      // where the file gave it
    };
    // Also holds ids whose species was not recognized. Whether it is empty decides if row() may
    // take an id as a species code.
    std::map<int, Named> m_ids;  // species id -> its name, in id order
    // Points to the rows made in m_kb; they must not be used once the knowledgebase is deleted.
    std::map<int, TAVRO3_KbSpeciesStruct*> m_rows;
    // number() puts this in its warnings, so it has to be set before any value of a line is
    // converted.
    int m_line = 0;  // the line of the fact being read
};

void QkbReader::readDescription()
{
    for (const QString& line : m_lines) {
        // Tested on the name rather than on having met the fact, so a name fact with an empty
        // argument does not end the search.
        if (!m_kb->name.isEmpty())
            break;
        if (isFact(line, kName))
            m_kb->name = argument(line, kName);
    }
    // Recorded without stopping, so one read reports everything it finds; run() removes the
    // knowledgebase at the end.
    if (m_kb->name.isEmpty())
        m_p.errors.append(QStringLiteral(
            "Could not find the knowledgebase name- is this a valid QKB file?"));

    QString text;
    int textLine = 0;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (isFact(m_lines[i], kAttrib)) {
            text = argument(m_lines[i], kAttrib);
            textLine = int(i + 1);
        }
        if (!text.isEmpty())
            break;
    }
    if (text.isEmpty())
        m_p.errors.append(QStringLiteral(
            "Could not find the knowledgebase attributes- is this a valid QKB file?"));
    QStringList parts;
    SplitFields(text, QStringLiteral(","), false, true, &parts);
    if (parts.size() < 9)
        m_p.AddWarning(QStringLiteral("The knowledgebase attributes list does not have enough "
                                      "fields (expected 9).  Some attributes will not be imported."),
                       QString(), text.isEmpty() ? 0 : textLine);
    // Piece 0 is not used. Pieces the file lacks leave their entries empty, and the loop over
    // order passes over them.
    QString attr[9];
    for (int i = 1; i < 9 && i < parts.size(); ++i)
        attr[i] = stripped(parts[i]);

    // Attributes 7 and 8 first, then the author and address lines.
    struct Part
    {
        int index;
        const char16_t* first;  // prefix while the description is empty
        const char16_t* later;
    };
    static const Part order[] = {
        {7, u"", u";  "},
        {8, u"", u";  "},
        {1, u"Author: ", u";  Author: "},
        {2, u"Email: ", u";  Email: "},
        {3, u"Address: ", u";  Address: "},
        {4, u"; ", u";  Address: "},
        {5, u"; ", u";  Address: "},
        {6, u"", u";  "},
    };
    // The prefix depends on whether anything has been written yet, so absent parts leave no stray
    // separator. Starting from an empty description, attribute 7 "A" and attribute 3 "B" give "A;
    // Address: B", while attribute 3 alone gives "Address: B".
    QString& d = m_kb->description;
    for (const Part& p : order) {
        if (attr[p.index].isEmpty())
            continue;
        d += QStringView(d.isEmpty() ? p.first : p.later);
        d += attr[p.index];
    }
}

void QkbReader::readSpecies()
{
    // Codes are read after names, wherever they stand in the file, and both write to m_ids. An id
    // with the name "red oak" and the code "QURU" is therefore looked up as "QURU"; within one
    // kind of fact the last line wins.
    for (const Fact* f : {&kSpeciesName, &kSpeciesCode}) {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const QString& line = m_lines[i];
            if (!isFact(line, *f))
                continue;
            const QStringList p = pieces(line, *f);
            if (p.size() < 2)
                continue;
            // Names give id first, codes give the code first.
            const bool name = f == &kSpeciesName;
            m_line = int(i + 1);
            const int id = number<int>(ValueKind::Index, stripped(p[name ? 0 : 1]), "species id");
            const QString text = stripped(p[name ? 1 : 0]);
            // Keeping out empty texts also matters for the lookup below, where a species without a
            // symbol is entered under an empty key.
            if (id > 0 && !text.isEmpty())
                m_ids[id] = {text, int(i + 1)};
        }
    }
    // No rows are made in this case; row() makes them as the value facts ask for them.
    if (m_ids.empty()) {
        m_p.warnings.append(QStringLiteral(
            "The file does not have any defined species codes- using currently loaded numeric "
            "species codes"));
        return;
    }

    // The first species, in list order, with the text as common or
    // scientific name or symbol, case ignored.
    QHash<QString, TAVRO3_SpeciesStruct*> byName;
    for (const auto& s : m_data->speciesList)
        for (const QString* n : {&s->commonName, &s->scientificName, &s->symbol})
            if (!byName.contains(n->toCaseFolded()))
                byName.insert(n->toCaseFolded(), s.get());

    for (const auto& [id, name] : m_ids) {
        QString text = name.text.toLower();
        // The loop does not stop at a match, so a later row is tested against the text an earlier
        // row has put in.
        for (const QkbSynonym& s : QkbSynonyms())
            if (text.contains(QStringView(s.contains)))
                text = QString::fromUtf16(s.name);
        TAVRO3_SpeciesStruct* species = byName.value(text.toCaseFolded());
        // An unrecognized id gets no entry in m_rows but stays in m_ids, so row() answers null for
        // it and its facts are passed over.
        if (species)
            m_rows[id] = D::NewKbSpecies(m_kb, species);
        else
            m_p.AddWarning(QStringLiteral("Unrecognized species '") + text +
                               QStringLiteral("'- records for this species will be ignored"),
                           QString(), name.line);
    }
}

// The row of a species id; without species definitions the id is taken as a
// numeric species code and its row made on first use.
TAVRO3_KbSpeciesStruct* QkbReader::row(int id)
{
    const auto it = m_rows.find(id);
    if (it != m_rows.end())
        return it->second;
    // The file defines its own ids, so one it does not define must not be mistaken for a numeric
    // code of the program.
    if (!m_ids.empty())
        return nullptr;
    TAVRO3_SpeciesStruct* species = D::FindSpecies(m_data, QString::number(id));
    if (!species)
        return nullptr;
    // Stored under the id, so later facts with the same id fill this row instead of making
    // another.
    return m_rows[id] = D::NewKbSpecies(m_kb, species);
}

// A number of a fact through the one conversion, stored as read; a value
// that is not plain is warned of with its line.
template <class T>
T QkbReader::number(ValueKind kind, const QString& text, const char* column)
{
    // A doubtful value is still returned after its warning, so the caller stores it. Probabilities
    // follow their own rule: "45" comes back as 0.45.
    const CellValue v = ReadValueAsWritten(kind, text);
    if (!v.Plain())
        m_p.AddWarning(ValueWarning(FormatInt(QStringLiteral("Line %d: "), m_line), QString::fromLatin1(column),
                                    kind, v),
                       QString(), m_line);
    if constexpr (std::is_same_v<T, int>)
        return v.Int();
    else
        return v.number;
}

TAVRO3_KbSpeciesStruct* QkbReader::rowOf(const QString& piece)
{
    // The id stands in quotes in the value facts, unlike the numbers after it, which are converted
    // without stripping.
    return row(number<int>(ValueKind::Index, stripped(piece), "species id"));
}

void QkbReader::applyValues()
{
    // Runs apply on every line of one fact that has at least the needed pieces, so apply may index
    // p up to needed - 1. Shorter lines are passed over without a warning. Since each kind of fact
    // has its own pass, warnings come grouped by kind, not in line order.
    const auto each = [&](const Fact& f, qsizetype needed, auto apply) {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const QString& line = m_lines[i];
            if (!isFact(line, f))
                continue;
            const QStringList p = pieces(line, f);
            // Set before apply, whose conversions name this line in their warnings.
            m_line = int(i + 1);
            if (p.size() >= needed)
                apply(p);
        }
    };
    const auto isKind = [](const QString& piece, const char16_t* kind) {
        return piece.compare(QStringView(kind), Qt::CaseInsensitive) == 0;
    };
    each(kRanking, 3, [&](const QStringList& p) {
        TAVRO3_KbSpeciesStruct* r = rowOf(p[0]);
        if (!r)
            return;
        // The size letters are compared exactly, unlike the kinds tested with isKind. An unknown
        // one leaves target null, and its rank is neither converted nor warned of.
        int* target = p[1] == u"s"    ? &r->smSeedRank
                      : p[1] == u"m"  ? &r->mdSeedRank
                      : p[1] == u"l"  ? &r->lgSeedRank
                      : p[1] == u"sp" ? &r->stumpRank
                                      : nullptr;
        if (target)
            *target = number<int>(ValueKind::Rank, p[2], "rank");
    });
    each(kStem, 4, [&](const QStringList& p) {
        // The kind comes first in this fact and the id second, as in the establishment fact; the
        // ranking and sprouting facts start with the id.
        TAVRO3_KbSpeciesStruct* r = rowOf(p[1]);
        if (!r)
            return;
        const bool seedling = isKind(p[0], u"seedling");
        // With other kinds turned away here, a false seedling below can only mean root_sucker.
        if (!seedling && !isKind(p[0], u"root_sucker"))
            return;
        const int count = number<int>(ValueKind::Count, p[2], "count");
        const int rank = number<int>(ValueKind::Rank, p[3], "rank");
        (seedling ? r->seedCount : r->rootCount) = count;
        (seedling ? r->seedRank : r->rootRank) = rank;
    });
    each(kSproutConst, 2, [&](const QStringList& p) {
        if (TAVRO3_KbSpeciesStruct* r = rowOf(p[0]))
            r->stumpProb = number<double>(ValueKind::Probability, p[1], "probability");
    });
    // Both coefficients come from the same fact, so a line lacking the second one changes neither.
    each(kSproutLogistic, 3, [&](const QStringList& p) {
        if (TAVRO3_KbSpeciesStruct* r = rowOf(p[0])) {
            r->stumpB0 = number<double>(ValueKind::Coefficient, p[1], "b0");
            r->stumpB1 = number<double>(ValueKind::Coefficient, p[2], "b1");
        }
    });
    each(kEstablish, 3, [&](const QStringList& p) {
        TAVRO3_KbSpeciesStruct* r = rowOf(p[1]);
        if (!r)
            return;
        // A kind that is neither of the two leaves both probabilities as they were.
        if (isKind(p[0], u"seedling"))
            r->seedProb = number<double>(ValueKind::Probability, p[2], "probability");
        else if (isKind(p[0], u"root_sucker"))
            r->rootProb = number<double>(ValueKind::Probability, p[2], "probability");
    });
}

ReadProblems QkbReader::run()
{
    if (m_lines.isEmpty()) {
        m_p.errors.append(QStringLiteral("The file is empty"));
        return m_p;
    }
    m_kb = D::NewKnowledgebase(m_data);
    // readDescription stops searching as soon as the name is not empty, so a name given by
    // NewKnowledgebase would hide the one in the file.
    m_kb->name.clear();
    readDescription();
    readSpecies();
    applyValues();
    // By now only a missing name or missing attributes can have added an error. The species and
    // values were read all the same, so their warnings are returned along with it.
    if (!m_p.ok())
        D::DeleteKnowledgebase(m_kb, true);
    return m_p;
}

}  // namespace

ReadProblems ImportOldKbLines(CTAVRO3DataStructs* data, const QStringList& lines)
{
    // Tested before the reader is made, because the reader uses the data object without checking
    // it.
    if (!data)
        return ImportError(QStringLiteral("No data object"));
    return QkbReader(data, lines).run();
}

ReadProblems ImportOldKb(CTAVRO3DataStructs* data, const QString& path)
{
    QStringList lines;
    QString why;
    // With no data object the file is left unread and ImportOldKbLines gives the error.
    ReadProblems p = data && !ReadTextFileLines(path, &lines, &why)
                           ? ImportError(CannotReadText(QStringLiteral("Could not open file"), path, why))
                           : ImportOldKbLines(data, lines);
    p.SetFile(path);
    return p;
}
