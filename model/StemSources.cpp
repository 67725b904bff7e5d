/*
 * Looks up a source's table row or tally column and totals a stand result's stems over
 * kStemSources, so a row added to that table joins the sums.
 */
#include "model/StemSources.h"

#include "model/RowColumns.h"

const StemSource* StemSourceOf(int source)
{
    const int slot = SourceSlot(source);
    // A type below the first gives a negative slot, caught before the cast to size_t.
    return slot >= 0 && size_t(slot) < kStemSourceCount ? &kStemSources[size_t(slot)] : nullptr;
}

const RowColumn<TAVRO3_ObsStruct>* TallyColumnOf(int source)
{
    return ColumnOfSource(kObsColumns, source);
}

double InitialStemTotal(const TAVRO3_StandResultsStruct& r)
{
    double total = 0.0;
    for (const StemSource& s : kStemSources)
        total += r.*s.initial;
    return total;
}

double ResultStemTotal(const TAVRO3_StandResultsStruct& r)
{
    double total = 0.0;
    for (const StemSource& s : kStemSources)
        total += r.*s.result;
    return total;
}
