// Reads arbitrary bytes as an old fixed-column stand file carried into a
// version-7 stand: no crash, no hang.

#include "VarnekFuzz.h"
#include "import/varnek/Varnek7File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QString path = WriteFuzzInput("in.nek", bytes, size);
    Varnek7NEK_Struct* nek = CVarnek7File::CreateNek();
    QStringList messages;
    CVarnek7File::ReadNekFile(nek, &messages, path);
    CVarnek7File::FreeNek(nek);
    return 0;
}
