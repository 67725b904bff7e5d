// Reading a NEK7 stand file, and the stand import built on it.

#include "model/RecordBudget.h"
#include "import/varnek/Varnek7File.h"
#include "import/varnek/VarnekText.h"
#include "model/DataStructs.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "platform/Version.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace {

const QString kHeader = QStringLiteral("Header");

int64_t Version(const char* text)
{
    return VersionToNumber(QString::fromLatin1(text));
}

QStringList SplitNames(const QString& text)
{
    QStringList pieces;
    SplitString(text, QStringLiteral(","), false, true, &pieces);
    return pieces;
}

QStringList SplitRow(const QString& text)
{
    QStringList pieces;
    SplitString(text, QStringLiteral(","), true, true, &pieces);
    return pieces;
}

// Calls apply(name, value) for each position the names and the values share
// whose value is not empty, both trimmed.
template <typename Apply>
void ForEachValue(const QStringList& names, const QString& line, Apply apply)
{
    const QStringList values = SplitRow(line);
    const qsizetype n = std::min(names.size(), values.size());
    for (qsizetype k = 0; k < n; ++k) {
        const QString value = values[k].trimmed();
        if (!value.isEmpty())
            apply(names[k].trimmed(), value);
    }
}

QString Key(const char* format, int i)
{
    return QString::fromLatin1(format).arg(i);
}

struct Reader
{
    const CIniFile& ini;
    Varnek7NEK_Struct* nek;
    QString section;

    QString Text(const char* key) const
    {
        return ini.GetString(section, QString::fromLatin1(key), true);
    }
    QString Text(const QString& key) const { return ini.GetString(section, key, true); }
    int Int(const char* key) const { return ini.GetInt(section, QString::fromLatin1(key)); }
    double Real(const QString& key) const { return ini.GetDouble(section, key); }
    double Real(const char* key) const { return Real(QString::fromLatin1(key)); }
    bool Bool(const char* key) const { return ini.GetBool(section, QString::fromLatin1(key)); }
    Varnek7Species* Species(const QString& code) const
    {
        return CVarnek7File::FindSpecies(nek->Def, SpeciesKindCode, code);
    }
    Varnek7Species* SpeciesOf(const char* key) const { return Species(Text(key)); }
    // The known species of a comma-separated list of codes. A repeat is
    // left out at once (the repair would drop it), so the list stays short.
    void SpeciesList(const char* key, std::vector<Varnek7Species*>* out) const
    {
        for (const QString& code : SplitRow(Text(key))) {
            Varnek7Species* sp = Species(code);
            if (sp && std::find(out->begin(), out->end(), sp) == out->end())
                out->push_back(sp);
        }
    }
};

void FillTree(const Reader& r, const QStringList& names, const QString& line,
              Varnek7NEK_Tree_Struct* t)
{
    ForEachValue(names, line, [&](const QString& name, const QString& value) {
        if (name == u"number")
            t->Number = ReadLeadingInt(value);
        else if (name == u"species")
            t->Species = r.Species(value);
        else if (name == u"dbh")
            t->Dbh = ParseDoublePrefix(value);
        else if (name == u"quality")
            t->Quality = ReadLeadingInt(value);
        else if (name == u"count")
            t->Count = ParseDoublePrefix(value);
        else if (name == u"height")
            t->Height = ParseDoublePrefix(value);
        else if (name == u"grade")
            t->Grade = ReadLeadingInt(value);
        else if (name == u"defect")
            t->Defect = ReadLeadingInt(value);
        else if (name == u"crown")
            t->Crown = ReadLeadingInt(value);
    });
}

void FillAltData(const Reader& r, const QStringList& names, const QString& line,
                 Varnek7NEK_AltOverData_Struct* a)
{
    ForEachValue(names, line, [&](const QString& name, const QString& value) {
        if (name == u"species")
            a->Species = r.Species(value);
        else if (name == u"sapsSPA")
            a->SapsSPA = ParseDoublePrefix(value);
        else if (name == u"poleSPA")
            a->PoleSPA = ParseDoublePrefix(value);
        else if (name == u"smSawSPA")
            a->SmSawSPA = ParseDoublePrefix(value);
        else if (name == u"mdSawSPA")
            a->MdSawSPA = ParseDoublePrefix(value);
        else if (name == u"lgSawSPA")
            a->LgSawSPA = ParseDoublePrefix(value);
    });
}

void FillObservation(const Reader& r, const QStringList& names, const QString& line,
                     bool raiseEstComp, Varnek7NEK_UnderObs_Struct* o)
{
    ForEachValue(names, line, [&](const QString& name, const QString& value) {
        if (name == u"number")
            o->Number = ReadLeadingInt(value);
        else if (name == u"species")
            o->Species = r.Species(value);
        else if (name == u"count")
            o->Count = ReadLeadingInt(value);
        else if (name == u"height")
            o->HeightClass = ReadLeadingInt(value);
        else if (name == u"estcomp")
            o->EstComp = ReadLeadingInt(value);
        // Files before 7.0.4 counted these codes from 0 in the classes 2 and 4.
        if (raiseEstComp && (o->HeightClass == 2 || o->HeightClass == 4) && o->EstComp < INT_MAX)
            ++o->EstComp;
    });
}

void FillSizeClass(const Reader& r, const QStringList& names, const QString& line,
                   bool oldFlags, Varnek7NEK_UnderSzCls_Struct* s)
{
    ForEachValue(names, line, [&](const QString& name, const QString& value) {
        if (name == u"number")
            s->Number = ReadLeadingInt(value);
        else if (name == u"species")
            s->Species = r.Species(value);
        else if (name == u"pole-sap")
            s->PoleSap = value == u"TRUE";
        else if (name == u"tall")
            s->Tall = value == u"TRUE";
        else if (name == u"seed5")
            s->Seed5 = ReadLeadingInt(value);
        else if (name == u"seed35")
            s->Seed35 = ReadLeadingInt(value);
        else if (name == u"seed13")
            s->Seed13 = ReadLeadingInt(value);
        else if (name == u"seed1")
            s->Seed1 = ReadLeadingInt(value);
        // Files before 7.0.12 marked pole-size saplings under these names.
        if (oldFlags && (name == u"resid" || name == u"sap") && value == u"TRUE")
            s->PoleSap = true;
    });
}

void ReadCategoryCounts(const Reader& r, Varnek7NEK_UnderPlot_Struct* p)
{
    p->BlackCherry = r.Int("Black cherry");
    p->YellowPoplar = r.Int("Yellow Poplar");
    p->Conifer = r.Int("Conifer");
    p->NewOak = r.Int("New Oak");
    p->CompetitiveOak = r.Int("Competitive Oak");
    p->EstablishedOak = r.Int("Established Oak");
    p->OtherDesirables = r.Int("Other Desirables");
    p->Undesirables = r.Int("Undesirables");
    p->Birch = r.Int("Birch");
}

void ReadCoverAndSpecies(const Reader& r, Varnek7NEK_UnderPlot_Struct* p)
{
    p->Grapevines = r.Int("Grapevines");
    p->LowWoody = r.Real("Low woody");
    p->Fern = r.Real("Fern");
    p->Grass = r.Real("Grass");
    p->Duff = r.Bool("duff");
    p->Rocky = r.Bool("rocky");
    p->Wet = r.Bool("wet");
    p->ResidualSpecies = r.SpeciesOf("Residual spp");
    p->SaplingSpecies = r.SpeciesOf("Sapling spp");
    p->TallWoodySpecies = r.SpeciesOf("Tall woody spp");
    p->LowWoodySpecies = r.SpeciesOf("Low woody spp");
}

void ReadSizeClassPlotKeys(const Reader& r, Varnek7NEK_UnderPlot_Struct* p)
{
    p->RhizFern = r.Real("Rhiz. fern");
    p->BunchFern = r.Real("Bunch fern");
    p->Grass = r.Real("Grass");
    for (int i = 0; i < 3; ++i) {
        p->DecCover[i] = r.Real(Key("Dec cover %1", i + 1));
        p->EvrCover[i] = r.Real(Key("Evr cover %1", i + 1));
    }
    for (int i = 0; i < 3; ++i) {
        p->DecSpecies[i] = r.Species(r.Text(Key("Dec spp %1", i + 1)));
        p->EvrSpecies[i] = r.Species(r.Text(Key("Evr spp %1", i + 1)));
    }
    p->Grapevines = r.Int("Grapevines");
    p->DeerImpact = r.Int("Deer impact");
    p->SiteClass = r.Int("Site class");
    p->SiteIndex = r.Int("Site index");
    p->SiteSpecies = r.SpeciesOf("Site species");
}

// Takes a count read from key of section from the budget; the error when the
// file cannot hold that many rows.
QString TakeCount(RecordBudget& budget, const Reader& r, const char* key, int count)
{
    if (budget.Take(count))
        return QString();
    return RecordBudget::TooLargeText(QString::fromLatin1(key),
                                      QStringLiteral("section '") + r.section + u'\'', count);
}

// Reads everything after the header check; the error when a count asks for
// more rows than the file can hold.
QString ReadBody(const CIniFile& ini, Varnek7NEK_Struct* nek, const QString& path,
                 RecordBudget& budget)
{
    Reader h{ini, nek, kHeader};
    nek->FilePath = path;
    nek->Version = h.Text("Version");
    const int64_t version = VersionToNumber(nek->Version);
    nek->OwnerAgency = h.Text("Owner Agency");
    nek->ForestProperty = h.Text("Forest Property");
    nek->CountyDistrict = h.Text("County District");
    nek->CompartmentUnit = h.Text("Compartment Unit");
    nek->Stand = h.Text("Stand");
    nek->Remarks = h.Text("Remarks").replace(QChar(1), u'\n');
    nek->DbhSizeClasses = h.Int("DBH Size Classes");
    nek->TallyMonth = h.Int("Tally Month");
    nek->TallyYear = h.Int("Tally Year");
    nek->OverCruiseType = h.Int("Overstory Cruise Type");
    nek->OverPlotSize = h.Real("Overstory Plot Size");
    nek->UnderCruiseType = h.Int("Understory Cruise Type");
    nek->UnderPlotSize = h.Int("Understory Plot Size");
    nek->HeightClassSystem = h.Int("Height Class System");
    nek->StandAcres = h.Real("Stand Acres");
    nek->StandAge = h.Int("Stand Age");
    nek->SiteClass = h.Int("Site Class");
    nek->SiteSpecies = h.SpeciesOf("Site Species");
    nek->SiteIndex = h.Int("Site Index");
    nek->HtAdj = h.Real("Ht Adj");
    nek->Elevation = h.Real("Elevation");
    nek->Aspect = h.Real("Aspect");
    nek->Slope = h.Real("Slope");
    nek->TopoPosition = h.Int("Topo Position");
    nek->Operability = h.Int("Operability");
    nek->Access = h.Int("Access");
    nek->TemporaryPond = h.Bool("Temporary Pond");
    nek->PermanentPond = h.Bool("Permanent Pond");
    nek->Seep = h.Bool("Seep");
    nek->Stream = h.Bool("Stream");
    nek->DeadCavity = h.Bool("Dead Cavity");
    nek->LiveCavity = h.Bool("Live Cavity");
    nek->LooseSoil = h.Bool("Loose Soil");
    nek->RockCover = h.Bool("Rock Cover");
    nek->Litter = h.Bool("Litter");
    nek->GroundCover = h.Real("Ground Cover");
    nek->ShrubCover = h.Real("Shrub Cover");
    nek->DeerImpact = h.Int("Deer Impact");
    nek->PrimaryObj = h.Int("Primary Obj");
    nek->SecondaryObj = h.Int("Secondary Obj");
    nek->MgmtGoal = h.Int("Mgmt Goal");
    nek->FutureForestType = h.Int("Future Forest Type");
    nek->UnevenType = h.Int("Uneven type");

    if (nek->Stand.isEmpty())
        nek->Stand = VarnekText::FileTitle(path);
    switch (nek->OverCruiseType) {
    case 1:
    case 3:
    case 7: nek->OverCruiseType = 2; break;
    case 4:
    case 6:
    case 8: nek->OverCruiseType = 5; break;
    default: break;
    }
    if (nek->UnderCruiseType == 0 || nek->UnderCruiseType == 1)
        nek->UnderCruiseType = 2;
    if (version == Version("7.0.10")) {
        int& f = nek->FutureForestType;
        if (f >= 2 && f <= 6)
            ++f;
        else if (f == 7)
            f = 2;
    }
    if (version < Version("7.0.5"))
        nek->HeightClassSystem = 2;

    nek->OverPlots.clear();
    const int overCount = h.Int("Overstory plot count");
    QString error = TakeCount(budget, h, "Overstory plot count", overCount);
    if (!error.isEmpty())
        return error;
    for (int i = 0; i < overCount; ++i) {
        Varnek7NEK_OverPlot_Struct* plot = CVarnek7File::NewOverPlot(nek);
        const Reader r{ini, nek, Key("Overstory plot %1", i)};
        plot->Number = r.Int("Plot No");
        QString variables = r.Text("Tree variables");
        if (version < Version("7.0.3"))
            variables.replace(QStringLiteral("htct,"), QStringLiteral("count, height, "));
        const QStringList names = SplitNames(variables);
        const int trees = r.Int("Tree count");
        if (!(error = TakeCount(budget, r, "Tree count", trees)).isEmpty())
            return error;
        for (int j = 0; j < trees; ++j)
            FillTree(r, names, r.Text(Key("Tree %1", j)), CVarnek7File::NewTree(plot));
        CVarnek7File::ValidateOverPlot(plot);
    }
    if (nek->OverPlots.empty()) {
        const Reader r{ini, nek, QStringLiteral("Overstory alternate data")};
        const QStringList names = SplitNames(r.Text("variables"));
        const int rows = r.Int("count");
        if (!(error = TakeCount(budget, r, "count", rows)).isEmpty())
            return error;
        for (int j = 0; j < rows; ++j)
            FillAltData(r, names, r.Text(Key("Data %1", j)), CVarnek7File::NewAltOverData(nek));
    }

    nek->UnderPlots.clear();
    const int type = nek->UnderCruiseType;
    const int underCount = type >= 2 && type <= 4 ? h.Int("Understory plot count") : 0;
    if (!(error = TakeCount(budget, h, "Understory plot count", underCount)).isEmpty())
        return error;
    for (int i = 0; i < underCount; ++i) {
        Varnek7NEK_UnderPlot_Struct* plot = CVarnek7File::NewUnderPlot(nek);
        const Reader r{ini, nek, Key("Understory plot %1", i)};
        plot->Number = r.Int("Plot No");
        if (type == 2) {
            ReadCategoryCounts(r, plot);
            ReadCoverAndSpecies(r, plot);
            r.SpeciesList("NNS species", &plot->NnsSpecies);
        } else if (type == 3) {
            ReadCoverAndSpecies(r, plot);
        } else {
            ReadSizeClassPlotKeys(r, plot);
        }
        if (type != 2) {
            const QStringList names = SplitNames(r.Text("Obs variables"));
            const int rows = r.Int("Obs count");
            if (!(error = TakeCount(budget, r, "Obs count", rows)).isEmpty())
                return error;
            for (int j = 0; j < rows; ++j) {
                const QString line = r.Text(Key("Obs %1", j));
                if (type == 3)
                    FillObservation(r, names, line, version < Version("7.0.4"),
                                    CVarnek7File::NewUnderObs(plot));
                else
                    FillSizeClass(r, names, line, version < Version("7.0.12"),
                                  CVarnek7File::NewUnderSzCls(plot));
            }
        }
        if (type == 4)
            r.SpeciesList("NNS species", &plot->NnsSpecies);
        else
            CVarnek7File::ValidateUnderPlot(plot);
        CVarnek7File::SummarizeUnderPlot(plot);
    }

    nek->NnisOffPlot.clear();
    nek->NnisNearStand.clear();
    h.SpeciesList("NNIS off plot", &nek->NnisOffPlot);
    h.SpeciesList("NNIS near stand", &nek->NnisNearStand);
    return QString();
}

}  // namespace

bool CVarnek7File::ReadNekFile(Varnek7NEK_Struct* nek, QStringList* messages, const QString& given)
{
    if (!nek)
        return false;
    const QString path = given.isEmpty() ? ChooseNekFile(QString(), true) : given;
    if (path.isEmpty())
        return false;
    if (VarnekText::EndsWithNoCase(path, QStringLiteral(".NEK")))
        return ImportOldNek(nek, messages, path);

    QString error;
    QByteArray bytes;
    CIniFile ini;
    QFile file(path);
    if (!QFileInfo::exists(path))
        error = QStringLiteral("Could not open file for import, does it exist?");
    else if (!file.open(QIODevice::ReadOnly))
        error = QStringLiteral("The file could not be opened");
    else {
        bytes = file.readAll();
        ini.LoadText(DecodeAnsi(bytes));
        if (ini.GetString(kHeader, QStringLiteral("File type"), true) != u"VARNEK NEK7")
            error = QStringLiteral("The file is not recognized as a VARNEK NEK7 file");
    }
    if (error.isEmpty()) {
        RecordBudget budget = RecordBudget::ForLines(bytes.count('\n') + 1);
        error = ReadBody(ini, nek, path, budget);
        ValidateNek(nek);
    }
    if (!error.isEmpty()) {
        if (messages)
            messages->append(error);
        return false;
    }
    return true;
}

VarnekReadResult CVarnek7File::ImportNek7Stand(const QString& path, CTAVRO3DataStructs* data)
{
    VarnekReadResult result;
    if (!data)
        return result;
    Varnek7NEK_Struct* nek = CreateNek();
    // Messages of a read that succeeds are the old-format reader's warnings,
    // not errors: the cruise type decides below.
    QStringList messages;
    if (!ReadNekFile(nek, &messages, path)) {
        result.errors = messages;
        FreeNek(nek);
        return result;
    }
    if (nek->UnderCruiseType != 3) {
        result.refusal = QStringLiteral(
                "Can not import data from understory plots containing weighted counts.  You must "
                "have 'Detailed counts' as the understory cruise type.");
        FreeNek(nek);
        return result;
    }
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data);
    stand->name = nek->Stand;
    stand->plotSize = nek->UnderPlotSize == 2 ? 0.001 : 0.002596;
    const int system = nek->HeightClassSystem;
    for (const auto& under : nek->UnderPlots) {
        TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
        for (const auto& o : under->Observations) {
            TAVRO3_SpeciesStruct* species =
                    o->Species ? CTAVRO3DataStructs::FindSpecies(data, o->Species->Code) : nullptr;
            if (!species)
                continue;
            TAVRO3_ObsStruct* row = CTAVRO3DataStructs::NewObservation(plot);
            row->species = species;
            const int h = o->HeightClass;
            int* count = nullptr;
            if (system == 1)
                count = h == 1 || h == 2 ? &row->smSeed : h == 4 ? &row->mdSeed
                                                         : h == 8 ? &row->lgSeed : nullptr;
            else if (system == 2)
                count = h >= 1 && h <= 4 ? &row->smSeed : h == 5 ? &row->mdSeed
                                                        : h == 6 || h == 7 ? &row->lgSeed : nullptr;
            if (count)
                *count = o->Count;
        }
    }
    FreeNek(nek);
    result.ok = true;
    return result;
}

bool CVarnek7File::ReadNek7StandFile(const QString& path, CTAVRO3DataStructs* data)
{
    const VarnekReadResult result = ImportNek7Stand(path, data);
    if (!result.errors.isEmpty())
        MessageBox(VarnekErrorText(result.errors));
    else if (!result.refusal.isEmpty())
        MessageBox(result.refusal);
    return result.ok;
}
