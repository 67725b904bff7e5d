// Reads arbitrary bytes as an ASCII knowledgebase file: no crash, no hang, and one
// knowledgebase whose rows are all repaired.

#include "FuzzImport.h"

#include "import/kb/OldKbImport.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    CTAVRO3DataStructs* data = FuzzData();
    const QStringList lines = SplitTextLines(DecodeAnsi(FuzzBytes(bytes, size)));

    const ReadProblems r = ImportKbFlatLines(data, lines, QStringLiteral("x.txt"));
    if (!r.ok() || data->knowledgebases.size() != 1u)
        std::abort();
    for (const auto& row : data->knowledgebases[0]->rows) {
        if (row->smSeedRank < 0 || row->smSeedRank > 8 || row->stumpProb < 0 ||
            row->stumpProb > 1 || row->seedCount < 0)
            std::abort();
    }
    while (!data->knowledgebases.empty())
        CTAVRO3DataStructs::DeleteKnowledgebase(data->knowledgebases.back().get(), true);
    return 0;
}
