// Reads arbitrary bytes as a ZOL-3 data file: no crash, no hang, a record
// within the file's budget, and nothing added to the data object on failure.

#include "import/zol/Zol3File.h"
#include "import/zol/Zol3Import.h"
#include "model/DataStructs.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static std::unique_ptr<CTAVRO3DataStructs, DataDeleter> data(CTAVRO3DataStructs::Create());
    const QByteArrayView input(reinterpret_cast<const char*>(bytes), qsizetype(size));

    ZOL3File plants(NewZOL3File());
    if (ReadZOL3PlantSpeciesBytes(plants.get(), input, QStringLiteral("x.zol3")))
        ApplyZol3SpeciesCodes(plants.get(), data.get());

    const ImportProblems r = ImportZol3StandsBytes(data.get(), input);
    if (!r.ok() && !data->stands.empty())
        std::abort();
    while (!data->stands.empty())
        CTAVRO3DataStructs::DeleteStand(data->stands.back().get(), true);
    return 0;
}
