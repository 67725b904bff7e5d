/*
 * Supplies the fixed table pairing each stand file type's description with its extension, built
 * once on the first call.
 */
#include "views/stand/StandImport.h"


const std::vector<StandFileType>& StandFileTypes()
{
    static const std::vector<StandFileType> types = {
        {QStringLiteral("TAVRO-3"), QStringLiteral("tavro3")},
        {QStringLiteral("TAVRO-2 XML"), QStringLiteral("xml")},
        {QStringLiteral("ZOL-3"), QStringLiteral("zol3")},
        {QStringLiteral("VARNEK"), QStringLiteral("nek7")},
    };
    return types;
}
