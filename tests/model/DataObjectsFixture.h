#pragma once
// Two new data objects for tests of the data layer, and their species by symbol.

#include "model/DataStructs.h"

#include <gtest/gtest.h>

class DataObjectsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CTAVRO3DataStructs::Delete(data);
        CTAVRO3DataStructs::Delete(other);
    }
    // The species of `data` (or of d) with the symbol; null when there is none.
    TAVRO3_SpeciesStruct* Sp(const char* symbol, CTAVRO3DataStructs* d = nullptr) const
    {
        return (d ? d : data)->speciesBySymbol.value(QLatin1StringView(symbol));
    }

    CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    CTAVRO3DataStructs* other = CTAVRO3DataStructs::Create();
};
