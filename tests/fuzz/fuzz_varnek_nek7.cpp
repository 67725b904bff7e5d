// Reads arbitrary bytes as a NEK7 stand file and imports its stand: no crash,
// no hang, and the repaired record stays in its ranges.

#include "VarnekFuzz.h"
#include "import/varnek/Varnek7File.h"
#include "model/DataStructs.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QString path = WriteFuzzInput("in.nek7", bytes, size);
    Varnek7NEK_Struct* nek = CVarnek7File::CreateNek();
    if (CVarnek7File::ReadNekFile(nek, nullptr, path)) {
        if (nek->SiteClass < 1 || nek->SiteClass > 3 || nek->UnderCruiseType < 2
            || nek->UnderCruiseType > 4 || !nek->SiteSpecies) {
            std::fprintf(stderr, "the stand is out of range after the read\n");
            std::abort();
        }
    }
    CVarnek7File::FreeNek(nek);

    static CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    CVarnek7File::ImportNek7Stand(path, data);
    while (!data->stands.empty())
        CTAVRO3DataStructs::DeleteStand(data->stands.back().get(), true);
    return 0;
}
