#pragma once
// The records of one document's data: species, stands with their plots,
// tally rows, treatments and results, and knowledgebases. Plain structs;
// an owner holds its children in owning containers, every other pointer
// only borrows. The operations on them are static members of
// CTAVRO3DataStructs (DataStructs.h).

#include "model/DoubleList.h"
#include "model/PlotSize.h"

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <vector>

class CTAVRO3DataStructs;
struct CCF_VariantStruct;
struct CCF_SpeciesStruct;
struct TAVRO3_StandStruct;
struct TAVRO3_PlotStruct;
struct TAVRO3_ObsStruct;
struct TAVRO3_TreatmentStruct;
struct TAVRO3_StandResultsStruct;
struct TAVRO3_PlotResultsStruct;
struct TAVRO3_KnowledgebaseStruct;
struct TAVRO3_KbSpeciesStruct;

// Regeneration sources; crown-competition size classes use the first four.
enum TAVRO3_SourceType {
    TAVRO3_SMALL_SEEDLINGS = 2,
    TAVRO3_MEDIUM_SEEDLINGS = 3,
    TAVRO3_LARGE_SEEDLINGS = 4,
    TAVRO3_STUMP_SPROUTS = 5,
    TAVRO3_NEW_SEEDLINGS = 6,
    TAVRO3_ROOT_SUCKERS = 7,
};

// One built-in species. Only the data object creates species.
struct TAVRO3_SpeciesStruct
{
    CTAVRO3DataStructs* owner = nullptr;
    QString symbol;          // PLANTS symbol, upper case
    QString commonName;
    QString scientificName;
    QString mnemonic;        // upper case; empty means none
    int numericCode = 0;     // 0 means none
};

// The model's output for one species of a stand, rebuilt by every run.
struct TAVRO3_StandResultsStruct
{
    TAVRO3_StandStruct* owner = nullptr;
    TAVRO3_SpeciesStruct* species = nullptr;
    double initialSmSeed = 0.0;
    double initialMdSeed = 0.0;
    double initialLgSeed = 0.0;
    double initialStumps = 0.0;
    double newSeedlingCount = 0.0;
    double rootSuckerCount = 0.0;
    double initialTotal = 0.0;
    double postSmSeed = 0.0;
    double postMdSeed = 0.0;
    double postLgSeed = 0.0;
    double postStumps = 0.0;
    double resultSmSeed = 0.0;
    double resultMdSeed = 0.0;
    double resultLgSeed = 0.0;
    double resultStumpSprouts = 0.0;
    double resultNewSeedlings = 0.0;
    double resultRootSuckers = 0.0;
    double resultTotal = 0.0;
    QHash<TAVRO3_PlotStruct*, int> tallyPlots;  // plots with a tally row of the species, value 1
};

// The model's output for one regeneration source on a plot, kept by value in
// its plot's results. The walk's settings are stored with it; the numbers
// that follow from them are computed when read, with the walk's own
// arithmetic, so they read exactly as the walk made them.
struct TAVRO3_PlotResultsStruct
{
    TAVRO3_PlotStruct* plot = nullptr;
    TAVRO3_SpeciesStruct* species = nullptr;
    const CCF_SpeciesStruct* ccfSpecies = nullptr;  // the crown-competition row; null: none
    double expected = 0.0;       // expected stems on the plot
    double plotSize = 0.0;       // the stand's plot size at the walk (acres)
    double sumCcfBefore = 0.0;   // CCF of the sources walked before this one
    double countOrStumpDbh = 0.0;  // a stump sprout's stump DBH, else the count
    int rank = 0;
    qint8 source = 0;            // TAVRO3_SourceType
    qint8 siteClass = 0;         // the stand's site class at the walk, 1 to 3, else 0

    double count() const { return source == TAVRO3_STUMP_SPROUTS ? 1.0 : countOrStumpDbh; }
    double stumpDbh() const { return source == TAVRO3_STUMP_SPROUTS ? countOrStumpDbh : 0.0; }
    double spa() const { return expected / plotSize; }  // stems per acre
    double d10() const;          // DBH per stem after ten years
    double ccf10() const;        // CCF per stem after ten years
    double ccf10Spa() const { return spa() * ccf10(); }
    double sumCcf() const { return sumCcfBefore + ccf10Spa(); }
    double kept() const;         // stems per acre kept
    double countAdded() const { return kept() * plotSize; }  // stems kept on the plot
    double ccf10SpaAdded() const { return kept() * ccf10(); }
    QString ccfRow() const;      // "", another row's symbol, or "not found"
};
static_assert(sizeof(TAVRO3_PlotResultsStruct) <= 64, "a plot result should stay compact");

// A borrowed record of a RecordList, used as an owning pointer of an
// array of owned records is used: ->, *, get().
template <typename T>
class RecordRef
{
public:
    explicit RecordRef(T* p) : m_p(p) {}
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    operator T*() const { return m_p; }

private:
    T* m_p;
};

// An owner's records stored by value in one block, read as an array of
// owned records is read: results[i], at(i) and iteration give RecordRefs.
template <typename T>
class RecordList
{
public:
    class const_iterator
    {
    public:
        using value_type = RecordRef<T>;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        explicit const_iterator(T* p) : m_p(p) {}
        RecordRef<T> operator*() const { return RecordRef<T>(m_p); }
        const_iterator& operator++() { ++m_p; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++m_p; return old; }
        bool operator==(const const_iterator& other) const = default;

    private:
        T* m_p = nullptr;
    };

    size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    // Keeps the storage for the next records.
    void clear() { m_records.clear(); }
    void reserve(size_t n) { m_records.reserve(n); }
    size_t capacity() const { return m_records.capacity(); }
    RecordRef<T> operator[](size_t i) const { return RecordRef<T>(mutableData() + i); }
    RecordRef<T> at(size_t i) const { return RecordRef<T>(&const_cast<T&>(m_records.at(i))); }
    // Appends a copy of record. Earlier records stay where they are while the
    // reserved capacity suffices.
    void append(const T& record) { m_records.push_back(record); }
    const_iterator begin() const { return const_iterator(mutableData()); }
    const_iterator end() const { return const_iterator(mutableData() + m_records.size()); }

private:
    // The list owns its records as an array of owned records does: a const
    // list gives records that may be changed.
    T* mutableData() const { return const_cast<T*>(m_records.data()); }
    std::vector<T> m_records;
};

// Mortality of one species in one stand, probabilities 0 to 1 by convention.
struct TAVRO3_TreatmentStruct
{
    TAVRO3_StandStruct* owner = nullptr;
    TAVRO3_SpeciesStruct* species = nullptr;
    double smSeed = 0.0;
    double mdSeed = 0.0;
    double lgSeed = 0.0;
    double stump = 0.0;  // probability that a cut stump does not sprout
};

// One tally row of a plot.
struct TAVRO3_ObsStruct
{
    TAVRO3_PlotStruct* owner = nullptr;
    TAVRO3_SpeciesStruct* species = nullptr;
    int smSeed = 0;
    int mdSeed = 0;
    int lgSeed = 0;
    DoubleList dbhList;           // stump diameters in inches
    // Written by each run.
    double postSmSeed = 0.0;
    double postMdSeed = 0.0;
    double postLgSeed = 0.0;
    double stumpSurvival = 0.0;
};

struct TAVRO3_PlotStruct
{
    TAVRO3_StandStruct* owner = nullptr;
    QString name;
    std::vector<std::unique_ptr<TAVRO3_ObsStruct>> observations;
    RecordList<TAVRO3_PlotResultsStruct> results;  // walk order
};

struct TAVRO3_StandStruct
{
    CTAVRO3DataStructs* owner = nullptr;
    QString name;
    QString description;
    QString tallyDate;            // "MM/DD/YYYY"
    int siteClass = 2;            // 1 low, 2 medium, 3 high
    double plotSize = kStandardPlotSize;  // acres
    double expansionFactor = 1.0; // written by each run
    std::vector<std::unique_ptr<TAVRO3_PlotStruct>> plots;
    std::vector<TAVRO3_SpeciesStruct*> newSeedlings;  // each species once; owns nothing
    std::vector<std::unique_ptr<TAVRO3_TreatmentStruct>> treatments;  // creation order
    QHash<QString, TAVRO3_TreatmentStruct*> treatmentsBySymbol;
    std::vector<std::unique_ptr<TAVRO3_StandResultsStruct>> results;
    QHash<TAVRO3_SpeciesStruct*, TAVRO3_StandResultsStruct*> resultsBySpecies;
    TAVRO3_KnowledgebaseStruct* knowledgebase = nullptr;  // null means none
    CCF_VariantStruct* ccfVariant = nullptr;              // null means none
};

// The parameters of one species in a knowledgebase.
struct TAVRO3_KbSpeciesStruct
{
    TAVRO3_KnowledgebaseStruct* owner = nullptr;
    TAVRO3_SpeciesStruct* species = nullptr;
    int smSeedRank = 0;
    int mdSeedRank = 0;
    int lgSeedRank = 0;
    int stumpRank = 0;
    double stumpProb = 0.0;
    double stumpB0 = 0.0;
    double stumpB1 = 0.0;
    int seedCount = 0;   // per standard 1/100-acre plot
    int seedRank = 0;
    double seedProb = 0.0;
    int rootCount = 0;   // per standard 1/100-acre plot
    int rootRank = 0;
    double rootProb = 0.0;
};

struct TAVRO3_KnowledgebaseStruct
{
    CTAVRO3DataStructs* owner = nullptr;
    QString name;
    QString description;
    std::vector<std::unique_ptr<TAVRO3_KbSpeciesStruct>> rows;  // order added
    QHash<QString, TAVRO3_KbSpeciesStruct*> rowsBySymbol;       // assigned rows by symbol
};
