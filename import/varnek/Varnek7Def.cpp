// The version-7 species definition: repair, look-ups, re-keying and the
// built-in default.

#include "import/ImportTables.h"
#include "import/varnek/Varnek7File.h"
#include "platform/NumericCode.h"
#include "platform/TextUtil.h"

#include <cmath>
#include <memory>

namespace {

// Repairs the values of a species definition, finds its rows by typed text and makes the built-in
// definition. The tables are turned into a record once, with -1 left in the settings; each default
// definition is a copy of that record whose maps are pointed at the copy's own rows, and
// ValidateDef comes last to turn the -1s into working defaults. Rows belong to the Species list
// and the maps merely borrow them, so a key kept in a map has to change together with the row's
// field.
int InRange(int value, int lo, int hi, int repaired)
{
    return value < lo || value > hi ? repaired : value;
}

// "0 or more"; a value that is no number is out of range too.
double NotNegative(double value, double repaired)
{
    // Infinity is replaced as well as NaN, while 0 is valid and stays.
    return std::isfinite(value) && value >= 0.0 ? value : repaired;
}

// Gives null both for an absent key and for one stored with a null row, which copyMap in
// CreateDefaultDef can leave. constFind adds no entry for a missing key, so a look-up leaves the
// map as it was.
template <typename Map, typename Key>
Varnek7DEF_Species_Struct* Lookup(const Map& map, const Key& key)
{
    const auto it = map.constFind(key);
    return it == map.constEnd() ? nullptr : it.value();
}

// A code as the maps keep it: trimmed, a-z in capitals. One that is so
// already, the usual one, is shared rather than copied.
QString CodeKey(const QString& text)
{
    QString key = text.trimmed();
    // One letter from a to z is enough to have the whole key converted: " acru " is trimmed and
    // comes back as "ACRU".
    for (QChar c : key)
        if (c >= u'a' && c <= u'z')
            return AsciiUpper(key);
    return key;
}

}  // namespace

// Repairs in place; false means a null record. Values inside their range are kept, so a second run
// changes nothing. -1 is outside every range used here and so serves as the mark for "not set".
bool CVarnek7File::ValidateDef(Varnek7DEF_Struct* def)
{
    if (!def)
        return false;
    def->LogRule = InRange(def->LogRule, 1, 3, 1);
    def->TreesIncluded = InRange(def->TreesIncluded, 1, 3, 1);
    def->MapleSiteCondition = InRange(def->MapleSiteCondition, 0, 1, 1);
    def->RdEquations = InRange(def->RdEquations, 0, 1, 0);
    // The two texts carry no -1 mark: being empty is what calls for the fallback. CreateDefaultDef
    // relies on this, as it does not copy them.
    if (def->LocalBoltwood.isEmpty())
        def->LocalBoltwood = QStringLiteral("boltwood");
    if (def->LocalLog.isEmpty())
        def->LocalLog = QStringLiteral("pallet");
    def->SawBdBreak = NotNegative(def->SawBdBreak, 2000.0);
    def->IntBdBreak = NotNegative(def->IntBdBreak, 1500.0);
    def->IntCdBreak = NotNegative(def->IntCdBreak, 5.0);
    def->PulpCdBreak = NotNegative(def->PulpCdBreak, 7.0);
    def->MinTopSawHard = NotNegative(def->MinTopSawHard, 10.5);
    def->MinTopSawSoft = NotNegative(def->MinTopSawSoft, 8.5);
    def->MinTopPulpHard = NotNegative(def->MinTopPulpHard, 5.5);
    def->MinTopPulpSoft = NotNegative(def->MinTopPulpSoft, 5.5);
    for (const auto& row : def->Species)
        ValidateDefSpecies(row.get());
    return true;
}

// Shared by the row repair and the reader's ApplyColumn, so that a warning can name the number the
// repair will leave: 999 stays, 1000 and -1 become 0.
int CVarnek7File::RepairedDefCode(int code)
{
    return InRange(code, 0, 999, 0);
}

bool CVarnek7File::ValidateDefSpecies(Varnek7DEF_Species_Struct* row)
{
    if (!row)
        return false;
    // Highest value of each class code by position, with 0 the lowest. An 8 is kept in the second
    // place but becomes 0 in the first, where 7 is the limit.
    static const int kClassMax[7] = {7, 8, 7, 12, 3, 6, 6};
    row->QobNumber = RepairedDefCode(row->QobNumber);
    row->LocalCode = RepairedDefCode(row->LocalCode);
    for (int i = 0; i < 7; ++i)
        row->ClassCode[i] = InRange(row->ClassCode[i], 0, kClassMax[i], 0);
    row->FormClass = InRange(row->FormClass, 0, 100, 0);
    for (int& rating : row->RatingCode)
        rating = InRange(rating, 0, 2, 0);
    for (int* forType : {&row->ForTypeAH, &row->ForTypeNH, &row->ForTypeMesH, &row->ForTypeMixH,
                         &row->ForTypeMesO, &row->ForTypeMixO, &row->ForTypeXerO, &row->ForTypeNC,
                         &row->ForTypeXP})
        *forType = InRange(*forType, 0, 4, 0);
    // The two Cf values fall back to 1.0, the value the table build gives them too; the five after
    // them fall back to 0.
    row->CfCuft = NotNegative(row->CfCuft, 1.0);
    row->CfBdft = NotNegative(row->CfBdft, 1.0);
    row->Saw = NotNegative(row->Saw, 0.0);
    row->Veneer = NotNegative(row->Veneer, 0.0);
    row->Pulp = NotNegative(row->Pulp, 0.0);
    row->LocalMbf = NotNegative(row->LocalMbf, 0.0);
    row->LocalCd = NotNegative(row->LocalCd, 0.0);
    return true;
}

// The rows are held by unique_ptr in Species and go with the record, so a row pointer borrowed
// from it must not be used afterwards. Null is accepted, as delete does nothing with it.
void CVarnek7File::FreeDef(Varnek7DEF_Struct* def)
{
    delete def;
}

// Changes a mnemonic and its map entry together. A mnemonic that another row holds passes to this
// one in the map, since insert replaces the entry; the other row's own field is not touched.
bool CVarnek7File::RenameSpeciesKey(Varnek7DEF_Species_Struct* row, const QString& mnemonic)
{
    if (!row || !row->Owner)
        return false;
    // Goes first because the row's field is the record of the old key, and the next step
    // overwrites it.
    row->Owner->MnemonicMap.remove(row->Mnemonic);
    row->Mnemonic = mnemonic;
    row->Owner->MnemonicMap.insert(mnemonic, row);
    return true;
}

// Tries the asked kind first, then the other kinds as far as the text's form allows, and the
// species names last. The row returned still belongs to the definition; null means nothing
// matched.
Varnek7DEF_Species_Struct* CVarnek7File::FindSpecies(const Varnek7DEF_Struct* def, int kind,
                                                     const QString& text)
{
    if (!def)
        return nullptr;
    const QString key = CodeKey(text);
    // An empty text is no code of any kind.
    if (key.isEmpty())
        return nullptr;
    const bool digits = IsNumericCode(key);
    const int number = digits ? ReadLeadingInt(key) : 0;
    Varnek7DEF_Species_Struct* hit = nullptr;
    // Where one text would fit several kinds, the asked one wins. The two number kinds find
    // nothing for a text with letters, and the code kind nothing for bare digits.
    switch (kind) {
    case SpeciesKindMnemonic: hit = Lookup(def->MnemonicMap, key); break;
    case SpeciesKindLocal: hit = digits ? Lookup(def->LocalCodeMap, number) : nullptr; break;
    case SpeciesKindQob: hit = digits ? Lookup(def->QobNumberMap, number) : nullptr; break;
    case SpeciesKindCode: hit = digits ? nullptr : Lookup(def->CodeMap, key); break;
    default: break;
    }
    if (hit)
        return hit;
    // The fallbacks leave out the map already searched. They also want a number above 0, since 0
    // stands for "no code". A "316" asked for as a local code and not found there is tried as a
    // QOB number next.
    if (digits && number > 0 && kind != SpeciesKindQob && (hit = Lookup(def->QobNumberMap, number)))
        return hit;
    if (digits && number > 0 && kind != SpeciesKindLocal
        && (hit = Lookup(def->LocalCodeMap, number)))
        return hit;
    // Length separates the last two kinds: up to three characters may be a mnemonic, digits
    // included, and four or more without digits alone may be a code.
    if (key.size() <= 3 && kind != SpeciesKindMnemonic && (hit = Lookup(def->MnemonicMap, key)))
        return hit;
    if (!digits && key.size() >= 4 && kind != SpeciesKindCode && (hit = Lookup(def->CodeMap, key)))
        return hit;
    // A walk over the rows, so it comes after the hashed look-ups. The whole name must match, in
    // any case, and the first such row in the list wins.
    if (key.size() >= 3) {
        for (const auto& row : def->Species) {
            if (AsciiCompareNoCase(row->Name, key) == 0)
                return row.get();
        }
    }
    return nullptr;
}

namespace {

// The built-in definition's settings, rows and maps as the tables give them,
// made once per program run, with each row's place in the list.
struct TableDef
{
    std::unique_ptr<Varnek7DEF_Struct> def;
    // Turns a row pointer found in the kept maps into an index, which means the same row in a copy
    // because copies keep the list's order.
    QHash<const Varnek7DEF_Species_Struct*, qsizetype> place;
};

TableDef BuildDefFromTables()
{
    TableDef t;
    t.def = std::make_unique<Varnek7DEF_Struct>();
    Varnek7DEF_Struct* def = t.def.get();
    def->Version = QStringLiteral("7.0.3");
    // Left unrepaired on purpose: -1 makes ValidateDef choose the defaults in each copy, for
    // example 1 for MapleSiteCondition, where a 0 would be taken as a real setting.
    def->LogRule = def->TreesIncluded = def->MapleSiteCondition = def->RdEquations = -1;
    for (double* d : {&def->SawBdBreak, &def->IntBdBreak, &def->IntCdBreak, &def->PulpCdBreak,
                      &def->MinTopSawHard, &def->MinTopSawSoft, &def->MinTopPulpHard,
                      &def->MinTopPulpSoft})
        *d = -1.0;

    const TsvTable& table = ImportTables::Table("varnek7_def_species");
    auto col = [&table](const char* name) { return table.Column(QString::fromLatin1(name)); };
    // "class1", "trait1" and "rating1" name the first of a run; the loops below add i to reach the
    // others, so the table must keep each run side by side and in order.
    const int cCode = col("code"), cName = col("name"), cQob = col("qob"), cMn = col("mnemonic"),
              cLocal = col("local"), cExotic = col("exotic"), cDesirable = col("desirable"),
              cGroup = col("group"), cSaw = col("saw"), cVeneer = col("veneer"),
              cPulp = col("pulp"), cLocalCd = col("localCd"), cLocalMbf = col("localMbf"),
              cClass = col("class1"), cForm = col("form"), cTrait = col("trait1"),
              cRating = col("rating1");
    for (const QStringList& r : table.rows) {
        auto row = std::make_unique<Varnek7DEF_Species_Struct>();
        row->Owner = def;
        row->Name = r[cName];
        row->Code = r[cCode];
        row->QobNumber = r[cQob].toInt();
        row->Mnemonic = r[cMn];
        row->LocalCode = r[cLocal].toInt();
        row->Exotic = r[cExotic] == u"1";
        row->Desirable = r[cDesirable] == u"1";
        row->GroupCode = r[cGroup].toInt();
        row->Saw = r[cSaw].toDouble();
        row->Veneer = r[cVeneer].toDouble();
        row->Pulp = r[cPulp].toDouble();
        row->LocalCd = r[cLocalCd].toDouble();
        row->LocalMbf = r[cLocalMbf].toDouble();
        for (int i = 0; i < 7; ++i) {
            row->ClassCode[i] = r[cClass + i].toInt();
            row->RatingCode[i] = r[cRating + i].toInt();
        }
        row->FormClass = r[cForm].toInt();
        for (int i = 0; i < 3; ++i)
            row->TraitFlag[i] = r[cTrait + i] == u"1";
        row->CfCuft = 1.0;
        row->CfBdft = 1.0;
        // Taken before the move, which leaves row empty; the maps need the plain pointer.
        Varnek7DEF_Species_Struct* p = row.get();
        def->Species.push_back(std::move(row));
        def->MnemonicMap.insert(p->Mnemonic, p);
        def->LocalCodeMap.insert(p->LocalCode, p);
        // A QOB number of 0 is none and gets no entry. For a number given twice the later row
        // holds the entry.
        if (p->QobNumber > 0)
            def->QobNumberMap.insert(p->QobNumber, p);
        def->CodeMap.insert(p->Code, p);
    }

    const TsvTable& forTypes = ImportTables::Table("varnek7_def_fortypes");
    for (const QStringList& r : forTypes.rows) {
        // Needs the maps filled above, hence the second pass. A line whose code finds no species
        // is skipped.
        Varnek7DEF_Species_Struct* p = CVarnek7File::FindSpecies(def, SpeciesKindCode, r[0]);
        if (!p)
            continue;
        // Must stand in the order of the table's columns 1 to 9, as the loop pairs them by
        // position.
        int* fields[9] = {&p->ForTypeAH, &p->ForTypeNH, &p->ForTypeMesH, &p->ForTypeMixH,
                          &p->ForTypeMesO, &p->ForTypeMixO, &p->ForTypeXerO, &p->ForTypeNC,
                          &p->ForTypeXP};
        for (int i = 0; i < 9; ++i)
            *fields[i] = r[1 + i].toInt();
    }
    for (size_t i = 0; i < def->Species.size(); ++i)
        t.place.insert(def->Species[i].get(), qsizetype(i));
    // Moving the result hands over the pointer and not the record, so the Owner fields and the
    // maps stay valid.
    return t;
}

const TableDef& DefFromTables()
{
    // Built on the first call and then kept to the end of the program, so the tables must be ready
    // by then. The copies given out must not share rows with it.
    static const TableDef made = BuildDefFromTables();
    return made;
}

}  // namespace

Varnek7DEF_Struct* CVarnek7File::CreateDefaultDef(const QString& key)
{
    // A copy of the definition the tables give: the copies of the maps keep
    // their layout, so that no code is hashed again; only their values are
    // pointed at the new rows.
    const TableDef& made = DefFromTables();
    const Varnek7DEF_Struct& from = *made.def;
    auto* def = new Varnek7DEF_Struct;
    def->Version = from.Version;
    def->LogRule = from.LogRule;
    def->TreesIncluded = from.TreesIncluded;
    def->MapleSiteCondition = from.MapleSiteCondition;
    def->RdEquations = from.RdEquations;
    for (double Varnek7DEF_Struct::*d : {&Varnek7DEF_Struct::SawBdBreak, &Varnek7DEF_Struct::IntBdBreak,
                                          &Varnek7DEF_Struct::IntCdBreak, &Varnek7DEF_Struct::PulpCdBreak,
                                          &Varnek7DEF_Struct::MinTopSawHard, &Varnek7DEF_Struct::MinTopSawSoft,
                                          &Varnek7DEF_Struct::MinTopPulpHard, &Varnek7DEF_Struct::MinTopPulpSoft})
        def->*d = from.*d;
    def->Species.reserve(from.Species.size());
    for (const auto& r : from.Species) {
        auto row = std::make_unique<Varnek7DEF_Species_Struct>(*r);
        // The copied row still names the kept record as its owner; RenameSpeciesKey and the reader
        // would change that record's maps through it.
        row->Owner = def;
        def->Species.push_back(std::move(row));
    }
    auto copyMap = [&](auto& to, const auto& source) {
        to = source;
        // Assigning a QHash shares its data, and the non-const begin() gives this map its own
        // before any value changes, so the kept map is untouched. A value pointing at kept row 4
        // then points at Species[4] of the copy.
        for (auto it = to.begin(); it != to.end(); ++it) {
            const qsizetype i = made.place.value(it.value(), -1);
            it.value() = i < 0 ? nullptr : def->Species[size_t(i)].get();
        }
    };
    copyMap(def->MnemonicMap, from.MnemonicMap);
    copyMap(def->LocalCodeMap, from.LocalCodeMap);
    copyMap(def->QobNumberMap, from.QobNumberMap);
    copyMap(def->CodeMap, from.CodeMap);

    def->Description = QStringLiteral("default DEF settings");
    const QString upperKey = AsciiUpper(key);
    static const char* const kVariantCodes[] = {"ACER", "ACSA3", "ACRU", "AESCU"};
    // Looks the codes up in the new record, so it can run once the maps are copied.
    auto setDesirable = [def](bool desirable) {
        for (const char* code : kVariantCodes) {
            if (Varnek7DEF_Species_Struct* p =
                        FindSpecies(def, SpeciesKindCode, QString::fromLatin1(code)))
                p->Desirable = desirable;
        }
    };
    if (upperKey.contains(u"NHD") || upperKey.contains(u"HARD")) {
        setDesirable(true);
        def->Description = QStringLiteral(
                "default DEF settings with modifications for Allegheny/northern hardwoods");
    }
    // Tested after the hardwood variant and not as an alternative to it: a key with both "NHD" and
    // "OAK" ends with the flags off and the oak description.
    if (upperKey.contains(u"OAK")) {
        setDesirable(false);
        def->Description = QStringLiteral("default DEF settings with modifications for oak");
    }
    // Replaces the -1s carried over from the tables, so that LogRule becomes 1 and SawBdBreak
    // 2000.
    ValidateDef(def);
    return def;
}
