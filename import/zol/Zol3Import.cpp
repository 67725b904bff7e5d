/*
 * Carries stands and species codes from a parsed ZOL-3 record into the application's data object.
 * Each import first lets the reader fill a temporary record and changes the model after that read
 * has succeeded, so a file that fails halfway leaves the data as it was. Stands pass from path to
 * bytes to record to model, with problems handed back up; species codes pass from path to record
 * to model. The record lives for one import, so what the caller needs is copied out of it.
 */
#include "import/zol/Zol3Import.h"

#include "import/zol/Zol3File.h"
#include "model/DataStructs.h"
#include "platform/TextFile.h"
#include "platform/NumericCode.h"
#include "platform/TextUtil.h"

#include <QFile>
#include <QHash>

namespace {

using D = CTAVRO3DataStructs;

const QString kCouldNotOpen = QStringLiteral("Could not open file");

ReadProblems failed(const QString& path, const ReadProblemList& details = {})
{
    ReadProblems p;
    p.AddError(kCouldNotOpen, path);
    p.errors.append(details);
    return p;
}

}  // namespace

// An observation whose species is not found in data is dropped, but its stand and plot are still
// added. No existing stand is looked for by name, so each call appends.
void AddZol3Stands(const ZOL3_FileStruct* file, CTAVRO3DataStructs* data)
{
    if (!file || !data)
        return;
    // The same few species codes come back for every observation: each is
    // looked up once.
    QHash<QString, TAVRO3_SpeciesStruct*> speciesByCode;
    for (const auto& zs : file->stands) {
        TAVRO3_StandStruct* stand = D::NewStand(data);
        stand->name = zs->standId;
        stand->plotSize = zs->plotSize;
        stand->plots.reserve(stand->plots.size() + zs->plots.size());
        for (const auto& zp : zs->plots) {
            TAVRO3_PlotStruct* plot = D::NewPlot(stand);
            plot->observations.reserve(zp->observations.size());
            for (const auto& zo : zp->observations) {
                auto found = speciesByCode.constFind(zo->species);
                if (found == speciesByCode.cend())
                    found = speciesByCode.insert(zo->species, D::FindSpecies(data, zo->species));
                // A null result is kept in the hash too, so an unknown code costs one search
                // however many observations carry it.
                TAVRO3_SpeciesStruct* species = found.value();
                if (!species)
                    continue;
                // Made after the species check, so no observation without a species enters the
                // plot. With a count of 3, height 2.0 sets mdSeed to 3, and height 4.0 with dbh
                // 1.6 sets lgSeed to 3.
                TAVRO3_ObsStruct* obs = D::NewObservation(plot);
                obs->species = species;
                // Heights in feet, diameters in inches; all three limits strict.
                if (zo->height < 2.0)
                    obs->smSeed = zo->count;
                else if (zo->height < 4.0)
                    obs->mdSeed = zo->count;
                else if (zo->dbh > 1.5)
                    obs->lgSeed = zo->count;
            }
        }
    }
}

ReadProblems ApplyZol3SpeciesCodes(const ZOL3_FileStruct* file, CTAVRO3DataStructs* data,
                                     SpeciesCodeCounts* counts)
{
    ReadProblems problems;
    if (!file || !data)
        return problems;
    // Counted per plant, so two plants that find the same species count twice. The caller's
    // *counts stays untouched when file or data is null.
    SpeciesCodeCounts held{0, 0};
    for (const auto& plant : file->plants) {
        if (plant->userCode.isEmpty())
            continue;
        TAVRO3_SpeciesStruct* species = D::FindSpecies(data, plant->symbol);
        if (!species)
            continue;
        const QString code = AsciiUpper(plant->userCode);
        if (!IsNumericCode(code)) {
            D::SetMnemonic(species, code);
            ++held.mnemonic;
            continue;
        }
        // toInt fails above 2147483647: "2147483648" gives the warning and leaves the species as
        // it was, while "007" gives 7.
        bool fits = false;
        const int number = code.toInt(&fits);
        if (!fits) {
            problems.AddWarning(
                QStringLiteral("Line %1: the code '%2' of '%3' is too large for a numeric code "
                               "and was skipped")
                    .arg(plant->userCodeLine)
                    .arg(code, plant->symbol),
                file->path, plant->userCodeLine);
            continue;
        }
        D::SetNumericCode(species, number);
        // The comparison adds 1 or 0, so a code of 0 is set but not counted.
        held.numeric += number > 0;
    }
    if (counts)
        *counts = held;
    return problems;
}

ReadProblems ImportZol3Stands(CTAVRO3DataStructs* data, const QString& path)
{
    QByteArray bytes;
    QString why;
    if (!data)
        return failed(path);
    if (!ReadFileBytes(path, kMaxImportFileSize, &bytes, &why))
        return failed(path, PathIsThere(path) ? ReadProblemList{why} : ReadProblemList());
    ReadProblems p = ImportZol3StandsBytes(data, bytes);
    // The bytes version is given no path, so its problems get the file here, after a failed read
    // as well as a good one.
    p.SetFile(path);
    return p;
}

ReadProblems ImportZol3StandsBytes(CTAVRO3DataStructs* data, QByteArrayView bytes)
{
    if (!data)
        return failed(QString());
    ZOL3File file(NewZOL3File());
    ReadProblemList errors;
    if (!ReadZOL3StandsBytes(file.get(), bytes, QString(), &errors))
        return failed(QString(), errors);
    AddZol3Stands(file.get(), data);
    ReadProblems p;
    p.warnings = file->warnings;
    return p;
}

ReadProblems ImportZol3SpeciesCodes(CTAVRO3DataStructs* data, const QString& path,
                                      SpeciesCodeCounts* counts)
{
    if (!data)
        return failed(path);
    ZOL3File file(NewZOL3File());
    ReadProblemList errors;
    if (!ReadZOL3PlantSpecies(file.get(), path, &errors))
        return failed(path, errors);
    return ApplyZol3SpeciesCodes(file.get(), data, counts);
}
