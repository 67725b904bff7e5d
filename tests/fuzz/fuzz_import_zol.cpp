// Reads arbitrary bytes as a ZOL-3 data file: no crash, no hang, a record
// within the file's budget, and nothing added to the data object on failure.

#include "import/zol/Zol3File.h"
#include "import/zol/Zol3Import.h"
#include "FuzzImport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    CTAVRO3DataStructs* data = FuzzData();
    const QByteArrayView input = FuzzBytes(bytes, size);

    ZOL3File plants(NewZOL3File());
    if (ReadZOL3PlantSpeciesBytes(plants.get(), input, QStringLiteral("x.zol3")))
        ApplyZol3SpeciesCodes(plants.get(), data);

    const ReadProblems r = ImportZol3StandsBytes(data, input);
    if (!r.ok() && !data->stands.empty())
        std::abort();
    while (!data->stands.empty())
        CTAVRO3DataStructs::DeleteStand(data->stands.back().get(), true);
    return 0;
}
