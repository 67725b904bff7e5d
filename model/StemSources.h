#pragma once
// The regeneration sources of a run, one row each: the tally column that
// counts a tallied size class, the knowledgebase rank that walks it and the
// stems a stand's results keep of it. The run, the results and the reports
// read their sources here, so a new size class is a row of this table and a
// column of the tally's (RowColumns.h).

#include "model/Records.h"

#include <span>

template <class Row>
struct RowColumn;

struct StemSource
{
    int source;  // a TAVRO3_SourceType
    const char* name;  // as the run's messages say it
    // The stems in a stand's results: as tallied (for a source the run adds,
    // as it counted them), after the treatment (null: not treated) and after
    // the run.
    double TAVRO3_StandResultsStruct::*initial;
    double TAVRO3_StandResultsStruct::*post;
    double TAVRO3_StandResultsStruct::*result;
    // A tally row's stems after the treatment; null for a source no tally
    // column counts.
    double (*postTally)(const TAVRO3_ObsStruct&);
    const char* summaryTitle;  // for a source no tally column counts
    // The knowledgebase rank that walks the source, and whether a row ranks
    // it at all (null: always).
    int TAVRO3_KbSpeciesStruct::*rank;
    bool (*ranked)(const TAVRO3_KbSpeciesStruct&);
};

extern const std::span<const StemSource> kStemSources;

// The row of a source; null for none.
const StemSource* StemSourceOf(int source);

// The tally column that counts a source's stems; null for a source the run adds.
const RowColumn<TAVRO3_ObsStruct>* TallyColumnOf(int source);

// A stand result's stems of every source, as tallied and after the run.
double InitialStemTotal(const TAVRO3_StandResultsStruct& r);
double ResultStemTotal(const TAVRO3_StandResultsStruct& r);
