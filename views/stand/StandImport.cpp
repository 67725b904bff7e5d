#include "views/stand/StandImport.h"

#include "app/TAVRO3Doc.h"
#include "model/DataStructs.h"

std::vector<StandFileType>& StandFileTypes()
{
    static std::vector<StandFileType> types = {
        {QStringLiteral("TAVRO-3"), QStringLiteral("tavro3"),
         [](const QString& path, CTAVRO3DataStructs* data) {
             return CTAVRO3Doc::ReadDocumentFile(data, path);
         }},
        {QStringLiteral("TAVRO-2 XML"), QStringLiteral("xml"), {}},
        {QStringLiteral("ZOL-3"), QStringLiteral("zol3"), {}},
        {QStringLiteral("VARNEK"), QStringLiteral("nek7"), {}},
    };
    return types;
}

bool SetStandFileReader(const QString& extension, StandFileReader reader)
{
    for (StandFileType& type : StandFileTypes())
        if (type.extension.compare(extension, Qt::CaseInsensitive) == 0) {
            type.read = std::move(reader);
            return true;
        }
    return false;
}

ExcelAccessImport& StandExcelAccessImport()
{
    static ExcelAccessImport dialog;
    return dialog;
}
