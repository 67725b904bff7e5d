#pragma once
// The data object of one document and the operations of the data layer.
// Every operation is a static member that takes the record it works on
// first and accepts null (giving null, false, 0 or empty text).

#include "model/Records.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct CCF_SpeciesStruct;
struct CCF_VariantStruct;
struct DataFileWriteResult;
struct ReadProblems;
class CRecordEvents;
class CTextOut;

class CTAVRO3DataStructs
{
public:
    CTAVRO3DataStructs();
    ~CTAVRO3DataStructs();
    CTAVRO3DataStructs(const CTAVRO3DataStructs&) = delete;
    CTAVRO3DataStructs& operator=(const CTAVRO3DataStructs&) = delete;

    std::vector<std::unique_ptr<TAVRO3_SpeciesStruct>> speciesList;  // built-in order
    QHash<QString, TAVRO3_SpeciesStruct*> speciesBySymbol;
    QHash<QString, TAVRO3_SpeciesStruct*> speciesByMnemonic;
    QHash<int, TAVRO3_SpeciesStruct*> speciesByNumericCode;  // codes > 0
    std::vector<std::unique_ptr<TAVRO3_KnowledgebaseStruct>> knowledgebases;
    std::vector<std::unique_ptr<TAVRO3_StandStruct>> stands;
    std::vector<std::unique_ptr<CCF_VariantStruct>> ccfVariants;
    QHash<QString, CCF_VariantStruct*> ccfVariantsByCode;  // exact codes
    // Announces each stand, plot and knowledgebase that goes, and the data
    // object's own going (RecordEvents.h).
    const std::unique_ptr<CRecordEvents> events;

    // Data object and species registry.
    static CTAVRO3DataStructs* Create();
    static void Delete(CTAVRO3DataStructs* data);
    // Frees one species and takes it out of its data object's list and maps.
    // Only while no other record points to it.
    static void DeleteSpecies(TAVRO3_SpeciesStruct* species);
    // Numeric code first (leading integer > 0), then mnemonic, then symbol.
    static TAVRO3_SpeciesStruct* FindSpecies(const CTAVRO3DataStructs* data, QString text);
    // By PLANTS symbol only (a-z upper-cased): no code can hijack it.
    static TAVRO3_SpeciesStruct* FindSpeciesBySymbol(const CTAVRO3DataStructs* data,
                                                     const QString& symbol);
    static QString SetMnemonic(TAVRO3_SpeciesStruct* species, QString code);
    static int SetNumericCode(TAVRO3_SpeciesStruct* species, int code);
    static bool ClearMnemonics(CTAVRO3DataStructs* data);
    static bool ClearNumericCodes(CTAVRO3DataStructs* data);
    // Gives to's species the mnemonic and numeric codes that the species of
    // the same PLANTS symbol have in from, and no others.
    static bool CopySpeciesCodes(CTAVRO3DataStructs* to, const CTAVRO3DataStructs* from);

    // Built-in species list; only while no other record points to a species.
    static int LoadSpeciesList(CTAVRO3DataStructs* data);

    // Species code sets: the species take the codes of the built-in set named
    // for each kind ("Tavro", "Varnek", "ZOL", "QOBeast", "QOBwest",
    // "JYR-QX", "JYR-QW", "JYR-QV"; case does not matter), after those they
    // held of that kind are cleared. An empty name leaves its kind alone.
    static bool FillSpeciesCodes(CTAVRO3DataStructs* data, QString mnemonicSet,
                                 QString numericSet);

    // Area units and number lists.
    static int GetAreaUnits(QStringList* units);
    static double ConvertArea(double value, const QString& fromUnit, const QString& toUnit);
    static QString GetAreaFormat(const QString& unit);
    static QString FormatNumberList(const std::vector<double>* values);
    static QString FormatNumberList(const DoubleList* values);
    // FormatNumberList's text written into out.
    static void WriteNumberList(CTextOut& out, const DoubleList& values);
    static int ParseNumberList(const QString& text, std::vector<double>* values);
    static int ParseNumberList(const QString& text, DoubleList* values);
    static QString FormatNumberList(std::nullptr_t) { return QString(); }
    // The count of numbers in text.
    static int ParseNumberList(const QString& text, std::nullptr_t)
    {
        return ParseNumberList(text, static_cast<DoubleList*>(nullptr));
    }

    // Crown-competition tables.
    static int LoadCCFTables(CTAVRO3DataStructs* data);
    static CCF_VariantStruct* LookupCCFVariant(const CTAVRO3DataStructs* data,
                                               const QString& code);
    static CCF_SpeciesStruct* FindCCFSpecies(const CCF_VariantStruct* variant,
                                             const TAVRO3_SpeciesStruct* species, int sourceType);

    // Stands, plots and tally rows.
    // The Delete operations and their unlink flags: true takes the record out
    // of its owner, false says the caller is emptying the owner. Either way the
    // record leaves its owner's containers at once (no container ever holds a
    // freed record), so empty an owner from the back or while it is not empty,
    // never by a forward index loop. A record without owner is freed directly.
    static TAVRO3_StandStruct* NewStand(CTAVRO3DataStructs* data);
    static void DeleteStand(TAVRO3_StandStruct* stand, bool unlink);
    static bool CopyStand(TAVRO3_StandStruct* target, const TAVRO3_StandStruct* source);
    static bool SetStandSpecies(TAVRO3_SpeciesStruct* species, TAVRO3_StandStruct* stand,
                                bool add);
    static TAVRO3_PlotStruct* NewPlot(TAVRO3_StandStruct* stand);
    static void DeletePlot(TAVRO3_PlotStruct* plot);
    static TAVRO3_ObsStruct* NewObservation(TAVRO3_PlotStruct* plot);
    static void DeleteObservation(TAVRO3_ObsStruct* obs, bool unlink);
    static bool ValidateObservation(TAVRO3_ObsStruct* obs);

    // Treatments.
    static TAVRO3_TreatmentStruct* GetTreatment(TAVRO3_StandStruct* stand,
                                                TAVRO3_SpeciesStruct* species);
    static void DeleteTreatment(TAVRO3_TreatmentStruct* treatment, bool unlink);
    // Deletes a treatment that kills nothing; true if it did.
    static bool DropTreatmentIfEmpty(TAVRO3_TreatmentStruct* treatment);
    static bool SetTreatmentValue(TAVRO3_StandStruct* stand, TAVRO3_SpeciesStruct* species,
                                  const QString& column, double value);
    static double GetTreatmentValue(const TAVRO3_StandStruct* stand,
                                    const TAVRO3_SpeciesStruct* species, const QString& column);
    static bool ApplyTreatments(TAVRO3_StandStruct* stand);

    // Knowledgebases.
    static TAVRO3_KnowledgebaseStruct* NewKnowledgebase(CTAVRO3DataStructs* data);
    static bool CopyKnowledgebase(TAVRO3_KnowledgebaseStruct* target,
                                  const TAVRO3_KnowledgebaseStruct* source);
    static void DeleteKnowledgebase(TAVRO3_KnowledgebaseStruct* kb, bool unlink);
    static TAVRO3_KbSpeciesStruct* NewKbSpecies(TAVRO3_KnowledgebaseStruct* kb,
                                                TAVRO3_SpeciesStruct* species);
    static bool CopyKbSpecies(TAVRO3_KbSpeciesStruct* target,
                              const TAVRO3_KbSpeciesStruct* source);
    // Repairs a row by its columns' clamps (RowFields.h). For the editors and
    // readers that repair; the document reader keeps rows as they stand.
    static bool ValidateKbSpecies(TAVRO3_KbSpeciesStruct* row);
    static void DeleteKbSpecies(TAVRO3_KbSpeciesStruct* row, bool unlink);
    // The rank a row gives a regeneration source (TAVRO3_SourceType): new
    // seedlings and root suckers only with a probability and a count above 0;
    // 0 for no row or another source.
    static int GetSourceRank(const TAVRO3_KbSpeciesStruct* row, int source);
    static bool RemoveUnassignedKbSpecies(TAVRO3_KnowledgebaseStruct* kb);

    // Stand run and stand results. RunStand rebuilds the stand's results and
    // every plot's results; true when the walk ran on at least one plot.
    static bool RunStand(TAVRO3_StandStruct* stand);
    // The stand's record for the species, created when absent.
    static TAVRO3_StandResultsStruct* GetStandResults(TAVRO3_StandStruct* stand,
                                                      TAVRO3_SpeciesStruct* species);
    // Display label of a site class, model choice or source type, chosen by
    // the context word ("site", "model", "source"); empty when none fits.
    static QString GetEnumText(int value, const QString& context);

    // Document file (DataFile.h): the writer saves atomically; the reader
    // collects errors and warnings and shows nothing (the document shows them).
    static bool WriteDataFile(const CTAVRO3DataStructs* data, const QString& path,
                              DataFileWriteResult* result = nullptr);
    static bool ReadDataFile(CTAVRO3DataStructs* data, const QString& path,
                             ReadProblems* problems = nullptr);

protected:
    // The crown-competition walk of one plot; appends one result per source.
    static bool RunCCF(TAVRO3_PlotStruct* plot);
};

// The stump diameters of a tally row as a number list; empty for null.
QString GetSproutDbhText(const TAVRO3_ObsStruct* obs);
