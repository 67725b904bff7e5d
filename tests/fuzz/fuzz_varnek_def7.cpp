// Reads arbitrary bytes as a DEF7 species definition over the built-in one:
// no crash, no hang, and a read record is repaired into its ranges.

#include "VarnekFuzz.h"
#include "import/varnek/Varnek7File.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QString path = WriteFuzzInput("in.def7", bytes, size);
    Varnek7DEF_Struct* def = CVarnek7File::CreateDefaultDef(QString());
    QStringList errors;
    if (CVarnek7File::ReadDefFile(def, &errors, path)) {
        for (const auto& row : def->Species) {
            if (row->QobNumber < 0 || row->QobNumber > 999 || row->LocalCode < 0
                || row->LocalCode > 999 || !(row->CfCuft >= 0.0) || row->ForTypeXP > 4) {
                std::fprintf(stderr, "a row out of range after the read\n");
                std::abort();
            }
        }
        CVarnek7File::FindSpecies(def, SpeciesKindCode, QStringLiteral("12"));
    } else if (errors.size() != 1) {
        std::abort();
    }
    CVarnek7File::FreeDef(def);
    return 0;
}
