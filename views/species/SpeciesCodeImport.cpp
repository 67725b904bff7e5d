/*
 * Hands out one shared readers object, created on the first call.
 */
#include "views/species/SpeciesCodeImport.h"

SpeciesCodeFileReaders& GetSpeciesCodeFileReaders()
{
    static SpeciesCodeFileReaders readers;
    return readers;
}
