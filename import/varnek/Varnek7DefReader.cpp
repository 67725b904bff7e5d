// Reading a DEF7 file over a definition, and the species-code import built on it.

#include "import/ImportProblems.h"
#include "import/SpeciesCodeCounts.h"
#include "import/varnek/Varnek7File.h"
#include "import/varnek/VarnekText.h"
#include "model/DataStructs.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "platform/Version.h"

namespace {

// Lays the contents of a DEF7 file over an existing definition, and carries the resulting species
// codes into the program's data. ReadDefFile checks the header, overwrites the settings, empties
// three code maps and then walks the definition's rows, passing each filled cell to ApplyColumn,
// which refills the maps; ValidateDef repairs the result at the end. ImportDefCodes runs this over
// a fresh default definition, which supplies the rows, and frees it when the codes are copied out.
const QString kHeader = QStringLiteral("Header");
const QString kSettings = QStringLiteral("Settings");
const QString kSpecies = QStringLiteral("Species");

// Used for the column names and for the rows' values alike, so that both split by the same rule
// and can be paired by position.
QStringList SplitValues(const QString& text)
{
    QStringList pieces;
    SplitString(text, QStringLiteral(","), false, true, &pieces);
    return pieces;
}

// Moves a row to a new number in one of the number maps.
void Rekey(QHash<int, Varnek7DEF_Species_Struct*>& map, int& field, int value,
           Varnek7DEF_Species_Struct* row)
{
    // field refers to the row's own member and still holds the old number here; once it is
    // overwritten the old entry could not be found. If the new number belongs to another row,
    // insert gives the entry to this one.
    map.remove(field);
    field = value;
    map.insert(value, row);
}

// Stores one cell in the field its column names. The names are matched exactly, case included, and
// an unknown one is ignored; the flags become true for "TRUE" and false for other text. Ranges are
// left to ValidateDef, except that a code's warning looks ahead to its repair. The row must have
// an owner, whose maps are changed here.
void ApplyColumn(Varnek7DEF_Species_Struct* row, const QString& name, const QString& value,
                 ValueWarnings* warnings)
{
    Varnek7DEF_Struct* def = row->Owner;
    auto integer = [&value] { return ReadLeadingInt(value); };
    auto real = [&value] { return ParseDoublePrefix(value); };
    // A numeric code the user gave the species, through the one conversion;
    // a warning names the code the species keeps after the row's repair.
    auto code = [&] {
        const CellValue v = ReadValueAsWritten(ValueKind::Index, value);
        CellValue kept = v;
        kept.number = CVarnek7File::RepairedDefCode(v.Int());
        const QString place = QStringLiteral("Species '") + row->Code + QStringLiteral("': ");
        // A number that is written plainly but changed by the repair, such as 1200 becoming 0,
        // gets a text of its own that gives the allowed range. The other values go to the general
        // warning, with the repaired number in it.
        if (v.Plain() && kept.number != v.number)
            warnings->AddText(ValueKind::Index, place + QStringLiteral("the value '") + value.trimmed()
                                                    + QStringLiteral("' in the column '") + name
                                                    + QStringLiteral("' is not a code (0 to 999)- read as ")
                                                    + kept.ReadingText());
        else
            warnings->Add(place, name, ValueKind::Index, kept);
        return v.Int();
    };
    if (name == u"qob")
        Rekey(def->QobNumberMap, row->QobNumber, code(), row);
    else if (name == u"mnemonic")
        CVarnek7File::RenameSpeciesKey(row, value);
    else if (name == u"local")
        Rekey(def->LocalCodeMap, row->LocalCode, code(), row);
    else if (name == u"exotic")
        row->Exotic = value == u"TRUE";
    else if (name == u"desirable")
        row->Desirable = value == u"TRUE";
    else if (name == u"FormCls")
        row->FormClass = integer();
    else if (name == u"CfCuft")
        row->CfCuft = real();
    else if (name == u"CfBdft")
        row->CfBdft = real();
    else if (name == u"saw")
        row->Saw = real();
    else if (name == u"veneer")
        row->Veneer = real();
    else if (name == u"pulp")
        row->Pulp = real();
    else if (name == u"localMbf")
        row->LocalMbf = real();
    else if (name == u"localCd")
        row->LocalCd = real();
    else if (name == u"forTypeAH")
        row->ForTypeAH = integer();
    else if (name == u"forTypeNH")
        row->ForTypeNH = integer();
    else if (name == u"forTypeMesH")
        row->ForTypeMesH = integer();
    else if (name == u"forTypeMixH")
        row->ForTypeMixH = integer();
    else if (name == u"forTypeMesO")
        row->ForTypeMesO = integer();
    else if (name == u"forTypeMixO")
        row->ForTypeMixO = integer();
    else if (name == u"forTypeXerO")
        row->ForTypeXerO = integer();
    else if (name == u"forTypeNC")
        row->ForTypeNC = integer();
    else if (name == u"forTypeXP")
        row->ForTypeXP = integer();
    else if (name == u"name")
        row->Name = value;
}

}  // namespace

// For a DEF7 file the load and the header are checked before the definition is touched, so a
// refused file leaves it as it was. A cancelled choice gives false without an error text.
bool CVarnek7File::ReadDefFile(Varnek7DEF_Struct* def, QStringList* errors, const QString& given,
                               ReadProblemList* warnings)
{
    if (!def)
        return false;
    const QString path = given.isEmpty() ? ChooseDefFile(QString(), true) : given;
    if (path.isEmpty())
        return false;
    // The ending alone, in any case, sends a file to the old format's reader; the header is not
    // looked at for that.
    if (VarnekText::EndsWithNoCase(path, QStringLiteral(".DEF")))
        return ImportOldDef(def, errors, path);

    CIniFile ini;
    QString error;
    QString why;
    // The header is asked for after a successful load, so the error names the first thing that
    // failed.
    if (!ini.Load(path, &why, kMaxImportFileSize))
        error = CannotReadText(QStringLiteral("The file could not be opened"), path, why);
    else if (ini.GetString(kHeader, QStringLiteral("File type"), true) != u"VARNEK DEF7")
        error = QStringLiteral("The file is not recognized as a VARNEK DEF7 file");
    if (!error.isEmpty()) {
        if (errors)
            errors->append(error);
        return false;
    }

    const QString version = ini.GetString(kHeader, QStringLiteral("Version"), true);
    auto getInt = [&ini](const char* key) { return ini.GetInt(kSettings, QString::fromLatin1(key)); };
    auto getReal = [&ini](const char* key) {
        return ini.GetDouble(kSettings, QString::fromLatin1(key));
    };
    // The settings are stored as read, without a check at each; those out of range get their
    // defaults from ValidateDef at the end.
    def->LogRule = getInt("Log rule");
    def->TreesIncluded = getInt("Trees included");
    def->MapleSiteCondition = getInt("Maple site condition");
    def->RdEquations = getInt("RD equations");
    def->LocalBoltwood = ini.GetString(kSettings, QStringLiteral("Local boltwood"), true);
    def->LocalLog = ini.GetString(kSettings, QStringLiteral("Local log"), true);
    def->SawBdBreak = getReal("Saw Bd break");
    def->IntBdBreak = getReal("Int Bd break");
    def->IntCdBreak = getReal("Int Cd break");
    def->PulpCdBreak = getReal("Pulp Cd break");
    def->MinTopSawHard = getReal("Min top saw hard");
    def->MinTopSawSoft = getReal("Min top saw soft");
    def->MinTopPulpHard = getReal("Min top pulp hard");
    def->MinTopPulpSoft = getReal("Min top pulp soft");
    // Files before 7.0.2 spelled the key this way.
    if (VersionToNumber(version) < VersionToNumber(QStringLiteral("7.0.2")))
        def->MinTopPulpSoft = getReal("Min top pulp sort");

    const QStringList columns = SplitValues(ini.GetString(kSpecies, QStringLiteral("fields"), true));
    // Emptied so that they end up with codes from the file, which ImportDefCodes relies on for its
    // counts. The rows' own fields keep their earlier values, and CodeMap stays because a row's
    // Code is what finds its line in the file.
    def->MnemonicMap.clear();
    def->LocalCodeMap.clear();
    def->QobNumberMap.clear();
    ValueWarnings found(warnings);
    // Goes by the definition's rows, so a file line for a code the definition lacks is not read.
    for (const auto& row : def->Species) {
        const QStringList values = SplitValues(ini.GetString(kSpecies, row->Code, true));
        // The shorter list decides: with five columns and three values the last two fields keep
        // what they had. An empty cell leaves its field alone in the same way.
        const qsizetype n = std::min(columns.size(), values.size());
        for (qsizetype i = 0; i < n; ++i) {
            const QString value = values[i].trimmed();
            if (!value.isEmpty())
                ApplyColumn(row.get(), columns[i].trimmed(), value, &found);
        }
    }
    found.Finish();
    def->Description = path;
    ValidateDef(def);
    return true;
}

// Gives read as false, with no codes set and counts untouched, when there is no data or the file
// is refused. Errors and warnings come back in the result.
VarnekReadResult CVarnek7File::ImportDefCodes(const QString& path, CTAVRO3DataStructs* data,
                                               SpeciesCodeCounts* counts)
{
    VarnekReadResult result;
    if (!data)
        return result;
    // The early return lies before this line; from here on both outcomes reach FreeDef.
    Varnek7DEF_Struct* def = CreateDefaultDef(QString());
    QStringList errors;
    const bool read = ReadDefFile(def, &errors, path, &result.warnings);
    for (const QString& e : errors)
        result.AddError(e, path);
    if (read) {
        SpeciesCodeCounts held{0, 0};
        for (const auto& row : def->Species) {
            TAVRO3_SpeciesStruct* species = CTAVRO3DataStructs::FindSpecies(data, row->Code);
            if (!species)
                continue;
            // Passes on the row's fields as they stand. Where a DEF7 file gives no mnemonic or
            // number, that is the default definition's, which is why the counts below ask the maps
            // instead.
            CTAVRO3DataStructs::SetMnemonic(species, row->Mnemonic);
            CTAVRO3DataStructs::SetNumericCode(species, row->QobNumber);
            // The read leaves in the code maps only the codes the file gave.
            held.mnemonic += !row->Mnemonic.isEmpty()
                             && def->MnemonicMap.value(row->Mnemonic) == row.get();
            // Adds 1 when the map names this very row as the holder. Two rows given the same
            // number therefore count once, as the later one replaced the earlier in the map.
            held.numeric += row->QobNumber > 0
                            && def->QobNumberMap.value(row->QobNumber) == row.get();
        }
        if (counts)
            *counts = held;
        result.read = true;
    }
    FreeDef(def);
    return result;
}
