// Reads arbitrary bytes as an old fixed-column DEF file, carried into a
// version-7 definition and into a data object's species codes: no crash, no hang.

#include "VarnekFuzz.h"
#include "import/varnek/Varnek7File.h"
#include "model/DataStructs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QString path = WriteFuzzInput("in.def", bytes, size);
    static CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    const VarnekReadResult result = CVarnek7File::ImportDefCodes(path, data);
    if (!result.read && result.errors.size() != 1)
        std::abort();
    return 0;
}
