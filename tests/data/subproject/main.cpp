// Builds a data object with the built-in species list and a stand, and prints
// what it holds.
#include "model/DataStructs.h"

#include <cstdio>

int main()
{
    CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    const int species = CTAVRO3DataStructs::LoadSpeciesList(data);
    const TAVRO3_SpeciesStruct* acru = CTAVRO3DataStructs::FindSpecies(data, QStringLiteral("ACRU"));
    const bool standMade = CTAVRO3DataStructs::NewStand(data) != nullptr;
    std::printf("species %d, ACRU %s, stands %d\n", species,
                acru ? qPrintable(acru->commonName) : "missing",
                standMade ? int(data->stands.size()) : -1);
    CTAVRO3DataStructs::Delete(data);
    return species > 0 && acru && standMade ? 0 : 1;
}
