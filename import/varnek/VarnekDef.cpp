// Old fixed-column species definitions: the column readers, the old record
// with its built-in species, the old DEF file reader and its carrying into a
// version-7 definition.

#include "import/ImportTables.h"
#include "import/varnek/Varnek7File.h"
#include "import/varnek/VarnekFile.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <QFile>

namespace {

// Rows a species block holds at most: one per code of the line-order table.
constexpr int kMaxSpeciesLines = 155;

// Gives null for a missing key and leaves the map unchanged. The pointer is borrowed from the
// record that owns the row.
template <typename Map, typename Key>
VarnekDEF_Species_Struct* Lookup(const Map& map, const Key& key)
{
    const auto it = map.constFind(key);
    return it == map.constEnd() ? nullptr : it.value();
}

// The QOB number the built-in table gives a code, 0 when it has none.
int DefaultQobNumber(const QString& code)
{
    // Built once, on the first call, and kept for the life of the program. If the table repeats a
    // code, its later row wins.
    static const QHash<QString, int> byCode = [] {
        QHash<QString, int> map;
        const TsvTable& t = ImportTables::Table("varnek_def_species");
        const int cCode = t.Column(QStringLiteral("code")), cQob = t.Column(QStringLiteral("qob"));
        for (const QStringList& r : t.rows)
            map.insert(r[cCode], r[cQob].toInt());
        return map;
    }();
    return byCode.value(code);
}

// A field's column range, 1-based with both ends included, as GetColumnText takes it.
struct Columns
{
    int first;
    int last;
};

// Where the values of one species line stand, by file version.
struct SpeciesLayout
{
    Columns searchName;  // first 0: not in the line
    Columns mnemonic;
    Columns local;
    int classFirst;      // seven fields of three columns
    Columns form, cfCuft, cfBdft, saw, veneer, pulp, localCd, localMbf;
    int exoticColumn;    // 0: not in the line
    int desirableColumn;
};

// The braces follow the member order of SpeciesLayout. The seven class fields fill columns 7 to 27
// (the last is 7 + 3 * 6 = 25 to 27), so the form class starts at 28.
const SpeciesLayout kLayoutBefore55 = {{0, 0}, {1, 3}, {4, 6}, 7, {28, 30}, {31, 34}, {35, 38},
                                       {39, 42}, {43, 46}, {47, 51}, {52, 56}, {57, 60}, 0, 0};
// The search name takes 25 columns in front, which moves the earlier fields by 25: the mnemonic
// from 1 to 26, the form class from 28 to 53. The two flags follow at 87 and 89.
const SpeciesLayout kLayoutFrom55 = {{1, 25}, {26, 28}, {29, 31}, 32, {53, 55}, {56, 59}, {60, 63},
                                     {64, 67}, {68, 71}, {72, 76}, {77, 81}, {82, 85}, 87, 89};

// Fills the row's values but enters it in no map; the caller does that once the mnemonic is in
// upper case. Where the layout lacks the search name or the flags, the row keeps what it had.
void ReadSpeciesLine(const QString& line, const SpeciesLayout& l, VarnekDEF_Species_Struct* row)
{
    auto text = [&line](Columns c) { return CVarnekFile::GetColumnText(line, c.first, c.last); };
    auto integer = [&line](Columns c) { return CVarnekFile::GetColumnInt(line, c.first, c.last); };
    auto real = [&line](Columns c) { return CVarnekFile::GetColumnDouble(line, c.first, c.last); };
    if (l.searchName.first > 0)
        row->SearchName = text(l.searchName);
    row->Mnemonic = text(l.mnemonic);
    row->LocalCode = integer(l.local);
    for (int i = 0; i < 7; ++i)
        row->ClassCode[i] = integer({l.classFirst + 3 * i, l.classFirst + 3 * i + 2});
    row->FormClass = integer(l.form);
    row->CfCuft = real(l.cfCuft);
    row->CfBdft = real(l.cfBdft);
    row->Saw = real(l.saw);
    row->Veneer = real(l.veneer);
    row->Pulp = real(l.pulp);
    // In the line the LocalCd field stands before LocalMbf; the built-in table has these two the
    // other way round.
    row->LocalCd = real(l.localCd);
    row->LocalMbf = real(l.localMbf);
    if (l.exoticColumn > 0) {
        row->Exotic = integer({l.exoticColumn, l.exoticColumn}) == 1;
        row->Desirable = integer({l.desirableColumn, l.desirableColumn}) == 1;
    }
}

}  // namespace

// Turns both ways of counting into a start and an end one past the last column. Columns 26 to 28
// give start 25 and end 28; a line of 27 characters cuts the end to 27, so two characters are
// read. A reversed range, a start before the line or one past its end gives an empty string.
// Surrounding blanks are dropped.
QString CVarnekFile::GetColumnText(QStringView line, int first, int last, bool zeroBased)
{
    const int start = zeroBased ? first : first - 1;
    const int end = zeroBased ? last + 1 : last;  // one past the last column
    if (start < 0 || last < first || start >= line.size())
        return QString();
    return line.mid(start, std::min<qsizetype>(end, line.size()) - start).trimmed().toString();
}

int CVarnekFile::GetColumnInt(QStringView line, int first, int last)
{
    return ReadLeadingInt(GetColumnText(line, first, last));
}

double CVarnekFile::GetColumnDouble(QStringView line, int first, int last)
{
    return ParseDoublePrefix(GetColumnText(line, first, last));
}

// The species are added first because the variants change rows found by code. Without ALG in the
// key, in either case of letters, the plain defaults stay.
VarnekDEF_Struct* CVarnekFile::CreateDefaultDef(const QString& key)
{
    auto* def = new VarnekDEF_Struct;
    AddDefaultSpecies(def);
    def->Description = QStringLiteral("default DEF settings");
    // Variants for one forest unit; no command passes a key.
    const QString upperKey = AsciiUpper(key);
    if (upperKey.contains(u"ALG") && !upperKey.contains(u"OAK")) {
        if (VarnekDEF_Species_Struct* p = FindSpecies(def, SpeciesKindCode, QStringLiteral("ACRU")))
            p->Desirable = true;
        // Replaces the plain description set above, even when the species was not found.
        def->Description =
                QStringLiteral("default DEF settings with modifications for ALG northern hardwoods");
    } else if (upperKey.contains(u"ALG")) {
        for (const char* code : {"ACER", "ACSA3", "ACRU", "AESCU"}) {
            if (VarnekDEF_Species_Struct* p =
                        FindSpecies(def, SpeciesKindCode, QString::fromLatin1(code)))
                p->Desirable = false;
        }
        if (VarnekDEF_Species_Struct* p = FindSpecies(def, SpeciesKindCode, QStringLiteral("BELE")))
            p->LocalCode = 50;
        def->Description = QStringLiteral("default DEF settings with modifications for ALG oak");
    }
    return def;
}

// With a definition, its Species list owns the new row and the result is borrowed. Without one,
// the row has no owner and the caller must delete it.
VarnekDEF_Species_Struct* CVarnekFile::NewDefSpecies(const QString& code, VarnekDEF_Struct* def,
                                                     int qobNumber)
{
    auto row = std::make_unique<VarnekDEF_Species_Struct>();
    row->Owner = def;
    row->Code = code;
    row->QobNumber = qobNumber;
    // Taken before the move below, which leaves the smart pointer empty. The row itself stays in
    // place on the heap, so the pointer remains good when the list grows.
    VarnekDEF_Species_Struct* p = row.get();
    if (!def)
        return row.release();
    def->Species.push_back(std::move(row));
    // A number of 0 means none, so such a row cannot be found by number.
    if (qobNumber > 0)
        def->QobNumberMap.insert(qobNumber, p);
    if (!code.isEmpty())
        def->CodeMap.insert(code, p);
    return p;
}

// Merges the built-in table into the definition. Rows already there, such as those read from a
// file, keep their own values apart from the class codes and the name; species not found are added
// whole. Because earlier rows are already in the maps, they also keep their mnemonics and local
// codes when a table row wants the same ones.
bool CVarnekFile::AddDefaultSpecies(VarnekDEF_Struct* def)
{
    if (!def)
        return false;
    const TsvTable& t = ImportTables::Table("varnek_def_species");
    auto col = [&t](const char* name) { return t.Column(QString::fromLatin1(name)); };
    const int cCode = col("code"), cQob = col("qob"), cMn = col("mnemonic"), cLocal = col("local"),
              cExotic = col("exotic"), cDesirable = col("desirable"), cClass = col("class1"),
              cForm = col("form"), cCfCuft = col("cfCuft"), cName = col("name");
    for (const QStringList& r : t.rows) {
        const QString code = r[cCode];
        const int qob = r[cQob].toInt();
        bool isNew = false;
        // The QOB number is tried first, then the code; a row found by code takes over the table's
        // number and is entered under it.
        VarnekDEF_Species_Struct* row = Lookup(def->QobNumberMap, qob);
        if (!row && (row = Lookup(def->CodeMap, code))) {
            row->QobNumber = qob;
            def->QobNumberMap.insert(qob, row);
        }
        if (!row) {
            row = NewDefSpecies(code, def, qob);
            isNew = true;
        }
        // The class codes and the name come from the table for old and new rows alike. The seven
        // class columns must stand side by side, starting at class1.
        for (int i = 0; i < 7; ++i)
            row->ClassCode[i] = r[cClass + i].toInt();
        row->Name = r[cName];
        if (isNew) {
            row->Mnemonic = r[cMn];
            row->LocalCode = r[cLocal].toInt();
            row->Exotic = r[cExotic] == u"TRUE";
            row->Desirable = r[cDesirable] == u"TRUE";
            row->FormClass = r[cForm].toInt();
            // The order must match the seven table columns from cfCuft on, because the loop walks
            // both together. LocalMbf comes before LocalCd here.
            double* factors[7] = {&row->CfCuft, &row->CfBdft, &row->Saw,    &row->Veneer,
                                  &row->Pulp,   &row->LocalMbf, &row->LocalCd};
            for (int i = 0; i < 7; ++i)
                *factors[i] = r[cCfCuft + i].toDouble();
        }
        // Rows from files before version 5.5 have no search name, so look-ups by name depend on
        // this.
        if (row->SearchName.isEmpty())
            row->SearchName = AsciiUpper(row->Name);
        // The first holder of a mnemonic keeps it. A later row that wants the same one stays in
        // the list with an empty mnemonic and can still be found by its code.
        if (!row->Mnemonic.isEmpty()) {
            row->Mnemonic = AsciiUpper(row->Mnemonic);
            VarnekDEF_Species_Struct* holder = Lookup(def->MnemonicMap, row->Mnemonic);
            if (!holder)
                def->MnemonicMap.insert(row->Mnemonic, row);
            else if (holder != row)
                row->Mnemonic.clear();
        }
        // The same rule for local codes, with 0 as the mark for none.
        if (row->LocalCode > 0) {
            VarnekDEF_Species_Struct* holder = Lookup(def->LocalCodeMap, row->LocalCode);
            if (!holder)
                def->LocalCodeMap.insert(row->LocalCode, row);
            else if (holder != row)
                row->LocalCode = 0;
        }
    }
    return true;
}

// Tries the map for the asked kind, then looser readings of the same text, so the result may come
// from another kind: a local code that is not found is tried as a QOB number next. Callers that
// need an exact kind must check the row they get.
VarnekDEF_Species_Struct* CVarnekFile::FindSpecies(const VarnekDEF_Struct* def, int kind,
                                                   const QString& text)
{
    if (!def)
        return nullptr;
    // Mnemonics are stored in upper case. Codes are stored as the tables spell them, so a code in
    // lower case there would not be found by this key.
    const QString key = AsciiUpper(text);
    const int number = ReadLeadingInt(key);
    VarnekDEF_Species_Struct* hit = nullptr;
    switch (kind) {
    case SpeciesKindMnemonic: hit = Lookup(def->MnemonicMap, key); break;
    case SpeciesKindLocal: hit = Lookup(def->LocalCodeMap, number); break;
    case SpeciesKindQob: hit = Lookup(def->QobNumberMap, number); break;
    case SpeciesKindCode: hit = Lookup(def->CodeMap, key); break;
    default: break;
    }
    if (hit)
        return hit;
    if (number > 0 && (hit = Lookup(def->QobNumberMap, number)))
        return hit;
    // Up to three characters are tried as a mnemonic, four or more as a code: "ACRU" asked for as
    // a mnemonic is tried again as a code. The length and kind tests keep the inner call from
    // recursing further.
    if (key.size() <= 3 && kind != SpeciesKindMnemonic
        && (hit = FindSpecies(def, SpeciesKindMnemonic, key)))
        return hit;
    if (key.size() >= 4 && kind != SpeciesKindCode && (hit = FindSpecies(def, SpeciesKindCode, key)))
        return hit;
    if (key.size() >= 3) {
        // Search names have no map, so the rows are walked in list order and the first equal name
        // wins.
        for (const auto& row : def->Species) {
            if (AsciiCompareNoCase(row->SearchName, key) == 0)
                return row.get();
        }
    }
    return nullptr;
}

// Frees the rows along with the record, so row pointers taken from it, for instance by a stand,
// must no longer be used. Null does nothing.
void CVarnekFile::FreeDef(VarnekDEF_Struct* def)
{
    delete def;
}

bool CVarnekFile::ReadDefFile(VarnekDEF_Struct* def, QStringList* errors, const QString& given)
{
    if (!def)
        return false;
    const QString path = given.isEmpty() ? ChooseDefFile(QString(), true) : given;
    if (path.isEmpty())
        return false;
    QStringList lines;
    QString why;
    if (!ReadTextFileLines(path, &lines, &why)) {
        if (errors)
            errors->append(CannotReadText(QStringLiteral("The file could not be opened"), path, why));
        return false;
    }
    if (lines.isEmpty()) {
        if (errors)
            errors->append(QStringLiteral("The file is empty"));
        return false;
    }
    // Set before parsing, so the description holds the path even when ParseDefLines then gives
    // false.
    def->Description = path;
    return ParseDefLines(&lines, def, errors);
}

// Reads the version first, since it decides the line numbers and the columns of all that follows.
// The given definition's species are replaced, and the built-in table completes them.
bool CVarnekFile::ParseDefLines(const QStringList* lines, VarnekDEF_Struct* def,
                                QStringList* errors)
{
    if (!lines || !def)
        return false;
    // Takes line numbers counted from 1 and gives an empty line outside the file, so the readers
    // need no range checks of their own.
    auto line = [lines](int number) -> QString {
        return number >= 1 && number <= lines->size() ? lines->at(number - 1) : QString();
    };
    const double version = GetColumnDouble(line(1), 2, 5);
    // Line numbers of the settings, breaks, minimum tops and first species line.
    int first = 2, second = 3, texts = 4, breaks = 5, minTops = 6, species = 7;
    if (version < 5.5) {
        first = 3, second = 4, texts = 5, breaks = 9, minTops = 10, species = 11;
    } else if (version < 6.0) {
        breaks = 8, minTops = 9, species = 10;
    }
    // Checked before the first change to the record. Species lines may be missing without an
    // error; the built-in table fills in for them.
    if (lines->size() < minTops) {
        if (errors)
            errors->append(QStringLiteral("The file ends before its minimum tops line"));
        return false;
    }
    def->Version = version;

    const QString l1 = line(first), l2 = line(second), lt = line(texts), lb = line(breaks),
                  lm = line(minTops);
    def->SpeciesCodeType = GetColumnInt(l1, 1, 1);
    // The columns change after 5.61 but the line numbers at 6.0, so a version between the two uses
    // the last branch here with the line numbers of the 5.5 group.
    if (version < 5.5) {
        def->LogRule = GetColumnInt(l1, 15, 15);
        def->TreesIncluded = GetColumnInt(l2, 3, 5);
        def->MapleSiteCondition = GetColumnInt(l2, 7, 7);
        def->RdEquations = GetColumnInt(l2, 11, 11);
    } else if (version <= 5.61) {
        def->LogRule = GetColumnInt(l1, 2, 2);
        def->TreesIncluded = GetColumnInt(l2, 3, 3);
        def->MapleSiteCondition = GetColumnInt(l2, 5, 5);
        def->RdEquations = GetColumnInt(l2, 7, 7);
    } else {
        def->LogRule = GetColumnInt(l1, 2, 2);
        def->TreesIncluded = GetColumnInt(l2, 1, 1);
        def->MapleSiteCondition = GetColumnInt(l2, 3, 3);
        def->RdEquations = GetColumnInt(l2, 5, 5);
    }
    def->LocalBoltwood = GetColumnText(lt, 1, 16);
    def->LocalLog = GetColumnText(lt, 17, 32);
    def->SawBdBreak = GetColumnDouble(lb, 1, 7);
    def->IntBdBreak = GetColumnDouble(lb, 8, 14);
    // Columns 15 to 28 of this line are not read.
    def->IntCdBreak = GetColumnDouble(lb, 29, 35);
    def->PulpCdBreak = GetColumnDouble(lb, 36, 42);
    def->MinTopPulpHard = GetColumnDouble(lm, 1, 5);
    def->MinTopSawHard = GetColumnDouble(lm, 6, 10);
    def->MinTopPulpSoft = GetColumnDouble(lm, 11, 15);
    def->MinTopSawSoft = GetColumnDouble(lm, 16, 20);

    // The maps hold plain pointers into the list, so they must be emptied together with it. Row
    // pointers taken from this record earlier are dead from here on.
    def->Species.clear();
    def->MnemonicMap.clear();
    def->LocalCodeMap.clear();
    def->QobNumberMap.clear();
    def->CodeMap.clear();
    // From version 7.0 on no species lines are read here, and the rows all come from the built-in
    // table.
    if (version < 7.0) {
        const TsvTable& order = ImportTables::Table("varnek_def_line_order");
        const int cCode = order.Column(QStringLiteral("code"));
        const SpeciesLayout& layout = version < 5.5 ? kLayoutBefore55 : kLayoutFrom55;
        // A line's position decides its species: line number species + k belongs to row k of the
        // order table. The loop ends at the shortest of the row limit, the table and the file.
        for (int k = 0; k < kMaxSpeciesLines && k < order.rows.size()
                        && species - 1 + k < lines->size();
             ++k) {
            const QString code = order.rows[k][cCode];
            // The line carries no QOB number, so it comes from the built-in table, which lets
            // AddDefaultSpecies find this row again by number.
            VarnekDEF_Species_Struct* row = NewDefSpecies(code, def, DefaultQobNumber(code));
            ReadSpeciesLine(lines->at(species - 1 + k), layout, row);
            row->Mnemonic = AsciiUpper(row->Mnemonic);
            if (!row->Mnemonic.isEmpty())
                def->MnemonicMap.insert(row->Mnemonic, row);
            if (row->LocalCode > 0)
                def->LocalCodeMap.insert(row->LocalCode, row);
        }
    }
    // Must come after the file's rows are in the maps; run earlier, the table's species would
    // claim the mnemonics and local codes first.
    AddDefaultSpecies(def);
    return true;
}

// Reads the old file into a temporary record and copies values, not pointers, into the version 7
// one. Species are matched by code; their class codes and names are not carried over. Unlike
// ReadDefFile, an empty path gives false without asking the chooser.
bool CVarnek7File::ImportOldDef(Varnek7DEF_Struct* def, QStringList* errors, const QString& path)
{
    if (path.isEmpty() || !def)
        return false;
    VarnekDEF_Struct* old = CVarnekFile::CreateDefaultDef(QString());
    const bool ok = CVarnekFile::ReadDefFile(old, errors, path);
    if (ok) {
        def->Description = path;
        def->LogRule = old->LogRule;
        def->TreesIncluded = old->TreesIncluded;
        def->MapleSiteCondition = old->MapleSiteCondition;
        def->RdEquations = old->RdEquations;
        def->LocalBoltwood = old->LocalBoltwood;
        def->LocalLog = old->LocalLog;
        def->SawBdBreak = old->SawBdBreak;
        def->IntBdBreak = old->IntBdBreak;
        def->IntCdBreak = old->IntCdBreak;
        def->PulpCdBreak = old->PulpCdBreak;
        def->MinTopSawHard = old->MinTopSawHard;
        def->MinTopSawSoft = old->MinTopSawSoft;
        def->MinTopPulpHard = old->MinTopPulpHard;
        def->MinTopPulpSoft = old->MinTopPulpSoft;
        // The code map is not emptied with these three, since the rows are matched by code. The
        // loop enters matched rows again under the old file's numbers.
        def->MnemonicMap.clear();
        def->LocalCodeMap.clear();
        def->QobNumberMap.clear();
        for (const auto& o : old->Species) {
            Varnek7DEF_Species_Struct* row = FindSpecies(def, SpeciesKindCode, o->Code);
            // An old species the version 7 record does not have is left out; no row is created for
            // it.
            if (!row)
                continue;
            def->QobNumberMap.remove(row->QobNumber);
            row->QobNumber = o->QobNumber;
            def->QobNumberMap.insert(row->QobNumber, row);
            RenameSpeciesKey(row, o->Mnemonic);
            def->LocalCodeMap.remove(row->LocalCode);
            row->LocalCode = o->LocalCode;
            def->LocalCodeMap.insert(row->LocalCode, row);
            row->FormClass = o->FormClass;
            row->CfCuft = o->CfCuft;
            row->CfBdft = o->CfBdft;
            row->Saw = o->Saw;
            row->Veneer = o->Veneer;
            row->Pulp = o->Pulp;
            row->LocalMbf = o->LocalMbf;
            row->LocalCd = o->LocalCd;
            row->Exotic = o->Exotic;
            row->Desirable = o->Desirable;
        }
    }
    // Done after the loop, which still reads the old rows, and on failure too. ValidateDef also
    // runs when the read failed, though the copying was skipped.
    CVarnekFile::FreeDef(old);
    ValidateDef(def);
    return ok;
}
