// The ASCII knowledgebase file: a species code and numbers on each line.

#include "import/kb/OldKbImport.h"

#include "model/DataStructs.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"

namespace {

using D = CTAVRO3DataStructs;

bool isNumberChar(QChar c)
{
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
    QStringList out;
    QString current;
    for (QChar c : line) {
        const bool part = isNumberChar(c) || (out.isEmpty() && isLetter(c));
        if (part) {
            current += c;
        } else if (!current.isEmpty()) {
            out.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        out.append(current);
    return out;
}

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

}  // namespace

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
        TAVRO3_KbSpeciesStruct* r = D::NewKbSpecies(kb, species);
        r->smSeedRank = ReadLeadingInt(t[1]);
        r->mdSeedRank = ReadLeadingInt(t[2]);
        r->lgSeedRank = ReadLeadingInt(t[3]);
        r->stumpRank = ReadLeadingInt(t[4]);
        r->stumpProb = ReadDecimal(t[5]);
        r->stumpB0 = ReadDecimal(t[6]);
        r->stumpB1 = ReadDecimal(t[7]);
        r->seedProb = ReadDecimal(t[8]);
        r->seedCount = ReadLeadingInt(t[9]);
        r->seedRank = ReadLeadingInt(t[10]);
        r->rootProb = ReadDecimal(t[11]);
        r->rootCount = ReadLeadingInt(t[12]);
        r->rootRank = ReadLeadingInt(t[13]);
        D::ValidateKbSpecies(r);
    }
    return p;
}

ReadProblems ImportKbFlatFile(CTAVRO3DataStructs* data, const QString& path)
{
    QStringList lines;
    QString why;
    ReadProblems p = data && !ReadTextFileLines(path, &lines, &why)
                           ? ImportError(CannotReadText(QStringLiteral("Could not open file"), path, why))
                           : ImportKbFlatLines(data, lines, BaseFileName(path));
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
