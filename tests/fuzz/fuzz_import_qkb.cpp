// Reads arbitrary bytes as a knowledgebase fact file ("qkb"): no crash, no hang, and with an error
// nothing left in the data object.

#include "FuzzImport.h"

#include "import/kb/OldKbImport.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    CTAVRO3DataStructs* data = FuzzData();
    const QStringList lines = SplitTextLines(DecodeAnsi(FuzzBytes(bytes, size)));

    const ReadProblems r = ImportOldKbLines(data, lines);
    if (data->knowledgebases.size() != (r.ok() ? 1u : 0u))
        std::abort();
    while (!data->knowledgebases.empty())
        CTAVRO3DataStructs::DeleteKnowledgebase(data->knowledgebases.back().get(), true);
    return 0;
}
