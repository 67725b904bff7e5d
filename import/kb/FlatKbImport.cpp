// The ASCII knowledgebase file: a species code and numbers on each line.

#include "import/kb/OldKbImport.h"

#include "model/CellValue.h"
#include "model/DataStructs.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <iterator>

namespace {

using D = CTAVRO3DataStructs;

bool isNumberChar(QChar c)
{
    // The comma is left out, so it ends a number: "3,5" is the two tokens 3 and 5. The hyphen is
    // in the set, so "3-5" stays one token.
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
}

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The first token may hold letters (a species code); later tokens are runs of
// digits, points and hyphens, and every other character separates them.
QStringList tokens(const QString& line)
{
    // A token is stored only when it has characters, so a run of separators counts as one and an
    // empty field vanishes: "ACRU, 3 x 0.5" gives ACRU, 3 and 0.5, and "ACRU,,3" gives two tokens,
    // not three.
    QStringList out;
    QString current;
    for (QChar c : line) {
        // out stays empty until the first token is stored, which is what ends the use of letters.
        // A numeric species code passes here just as well.
        const bool part = isNumberChar(c) || (out.isEmpty() && isLetter(c));
        if (part) {
            current += c;
        } else if (!current.isEmpty()) {
            out.append(current);
            current.clear();
        }
    }
    // No separator follows a token that ends the line, so it is stored here.
    if (!current.isEmpty())
        out.append(current);
    return out;
}

// KbFlatFormatHelp joins these pieces with nothing between them, so each carries its own line
// breaks and trailing blanks.
const char16_t* const kFormatHelp[] = {
    u"The file must be a standard ASCII file with a list of knowledgebase species and their "
    u"rank/probability attributes.  ",
    u"There should be a line for each species containing the following 15 fields: \n",
    u"      1) Species: must a PLANTS symbol or match a mnemonic or numeric code in the Species "
    u"Codes module\n",
    u"      2) Small sapling rank: 0-8\n",
    u"      3) Medium sapling rank: 0-8\n",
    u"      4) Large sapling rank: 0-8\n",
    u"      5) Stump sprout rank: 0-8\n",
    u"      6) Stump sprout fixed probability: 0.0-1.0\n",
    u"      7) Stump sprout b0 coefficient\n",
    u"      8) Stump sprout b1 coefficient\n",
    u"      9) Seedling probability \n",
    u"     10) Seedling count\n",
    u"     11) Seedling rank\n",
    u"     12) Root-sucker probability\n",
    u"     13) Root-sucker count\n",
    u"     14) Root-sucker rank\n",
    u"\n",
    u"The fields are all numeric and can be delineated by any non-digit character.  ",
    u"If you are getting 'unrecognized species code' errors, go to the Species Codes module and "
    u"set your numeric codes.  ",
};

// The numbers of a line: token, column, kind and the row's member.
struct Field
{
    // Index into the result of tokens(), where 0 is the species code; token 1 is thus field 2 of
    // the help text.
    int token;
    const char16_t* column;
    ValueKind kind;
    // Exactly one of integer and decimal is set in each row of kFields. The import tests integer
    // and otherwise uses decimal without a test, so a row with neither would write through a null
    // member pointer.
    int TAVRO3_KbSpeciesStruct::*integer;
    double TAVRO3_KbSpeciesStruct::*decimal;
};
// The order of the rows is the order of a line's warnings. A token added here must stay below the
// number of tokens the import demands of a line.
const Field kFields[] = {
    {1, u"Small sapling rank", ValueKind::Rank, &TAVRO3_KbSpeciesStruct::smSeedRank, nullptr},
    {2, u"Medium sapling rank", ValueKind::Rank, &TAVRO3_KbSpeciesStruct::mdSeedRank, nullptr},
    {3, u"Large sapling rank", ValueKind::Rank, &TAVRO3_KbSpeciesStruct::lgSeedRank, nullptr},
    {4, u"Stump sprout rank", ValueKind::Rank, &TAVRO3_KbSpeciesStruct::stumpRank, nullptr},
    {5, u"Stump sprout fixed probability", ValueKind::Probability, nullptr, &TAVRO3_KbSpeciesStruct::stumpProb},
    {6, u"Stump sprout b0 coefficient", ValueKind::Coefficient, nullptr, &TAVRO3_KbSpeciesStruct::stumpB0},
    {7, u"Stump sprout b1 coefficient", ValueKind::Coefficient, nullptr, &TAVRO3_KbSpeciesStruct::stumpB1},
    {8, u"Seedling probability", ValueKind::Probability, nullptr, &TAVRO3_KbSpeciesStruct::seedProb},
    {9, u"Seedling count", ValueKind::Count, &TAVRO3_KbSpeciesStruct::seedCount, nullptr},
    {10, u"Seedling rank", ValueKind::Rank, &TAVRO3_KbSpeciesStruct::seedRank, nullptr},
    {11, u"Root-sucker probability", ValueKind::Probability, nullptr, &TAVRO3_KbSpeciesStruct::rootProb},
    {12, u"Root-sucker count", ValueKind::Count, &TAVRO3_KbSpeciesStruct::rootCount, nullptr},
    {13, u"Root-sucker rank", ValueKind::Rank, &TAVRO3_KbSpeciesStruct::rootRank, nullptr},
};

}  // namespace

// Once there is a data object, trouble in a line costs only that line and is reported as a
// warning; the lines after it are still read.
ReadProblems ImportKbFlatLines(CTAVRO3DataStructs* data, const QStringList& lines,
                                 const QString& name)
{
    if (!data)
        return ImportError(QStringLiteral("No data object"));
    ReadProblems p;
    TAVRO3_KnowledgebaseStruct* kb = D::NewKnowledgebase(data);
    kb->name = name;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Skipped without a warning, but still counted, since the reported number comes from i.
        if (line.isEmpty())
            continue;
        const QString at = FormatInt(QStringLiteral("Line %d: "), int(i + 1));
        const QStringList t = tokens(line);
        const int number = int(i + 1);
        if (t.isEmpty())
            p.AddWarning(at + QStringLiteral("empty line"), QString(), number);
        if (t.size() < 15) {
            p.AddWarning(at + QStringLiteral("not enough fields- need 15"), QString(), number);
            continue;
        }
        TAVRO3_SpeciesStruct* species = D::FindSpecies(data, t[0]);
        if (!species) {
            p.AddWarning(at + QStringLiteral("unrecognized species code '") + t[0] + u'\'',
                         QString(), number);
            continue;
        }
        // The row is made only after the line has enough tokens and a known species, so a rejected
        // line leaves no half-filled row behind.
        TAVRO3_KbSpeciesStruct* r = D::NewKbSpecies(kb, species);
        // Fields 2 to 14 through the one conversion, read as written, then
        // repaired; a value that is not plain is warned of as repaired.
        CellValue values[std::size(kFields)];
        // values keeps the reading of each field under the same index as kFields, because the
        // second loop needs the problem found here together with the repaired number.
        for (size_t k = 0; k < std::size(kFields); ++k) {
            const Field& f = kFields[k];
            values[k] = ReadValueAsWritten(f.kind, t[f.token]);
            if (f.integer)
                r->*f.integer = values[k].Int();
            else
                r->*f.decimal = values[k].number;
        }
        // The repair works on the whole row, so it comes after every field is set and before the
        // warnings, which quote what the row finally holds.
        D::ValidateKbSpecies(r);
        for (size_t k = 0; k < std::size(kFields); ++k) {
            const Field& f = kFields[k];
            if (values[k].Plain())
                continue;
            // Only the number is replaced; the problem found in the text stays, so the warning
            // pairs the original fault with the value now stored.
            values[k].number = f.integer ? double(r->*f.integer) : r->*f.decimal;
            p.AddWarning(ValueWarning(at, QString::fromUtf16(f.column), f.kind, values[k]), QString(), number);
        }
    }
    return p;
}

ReadProblems ImportKbFlatFile(CTAVRO3DataStructs* data, const QString& path)
{
    QStringList lines;
    QString why;
    // Without a data object the file is not opened at all, and ImportKbFlatLines reports the
    // missing object.
    ReadProblems p = data && !ReadTextFileLines(path, &lines, &why)
                           ? ImportError(CannotReadText(QStringLiteral("Could not open file"), path, why))
                           : ImportKbFlatLines(data, lines, BaseFileName(path));
    // Set on either result, so an open error and the warnings of lines both carry the path.
    p.SetFile(path);
    return p;
}

QString KbFlatFormatHelp()
{
    QString help;
    for (const char16_t* line : kFormatHelp)
        help += QStringView(line);
    return help;
}
