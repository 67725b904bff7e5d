#pragma once
// The small report document (tests/data/reports/small.tavro3) read into a
// data object, a pinned report environment, and comparison with the golden
// pages in tests/data/reports. TAVRO_UPDATE_GOLDEN=1 rewrites the golden
// pages from the writers instead of comparing.

#include "model/DataStructs.h"
#include "reports/ReportKit.h"

#include <gtest/gtest.h>

#include <memory>

class ReportDocument : public ::testing::Test
{
protected:
    struct DataDeleter
    {
        void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
    };

    void SetUp() override;

    // The stand or knowledgebase of the document by position.
    TAVRO3_StandStruct* Stand(size_t i) const { return data->stands.at(i).get(); }
    TAVRO3_KnowledgebaseStruct* Kb(size_t i) const { return data->knowledgebases.at(i).get(); }
    TAVRO3_SpeciesStruct* Sp(const char* symbol) const;

    std::unique_ptr<CTAVRO3DataStructs, DataDeleter> data;
    ReportEnvironment env;
};

// A fixed environment: program "tavro3" 3.0.1.5, 5 March 2024, acres,
// sort column 0, face "Arial".
ReportEnvironment PinnedEnvironment();

// Compares page with the golden file of that name.
void ExpectGolden(const QString& page, const QString& name);
