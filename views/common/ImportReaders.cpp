/*
 * Passes each import call on to the function set for that format, and answers false or does
 * nothing where that function is empty.
 */
#include "views/common/ImportReaders.h"

bool CFakeFileReaders::ReadOldKbFile(const QString& path, CTAVRO3DataStructs* data)
{
    return oldKb && oldKb(path, data);
}

bool CFakeFileReaders::ReadKbFlatFile(const QString& path, CTAVRO3DataStructs* data)
{
    return kbFlat && kbFlat(path, data);
}

bool CFakeFileReaders::ReadsStandFiles(const QString& extension) const
{
    const auto it = stands.find(extension.toLower());
    return it != stands.end() && it->second;
}

bool CFakeFileReaders::ReadStandFile(const QString& extension, const QString& path,
                                     CTAVRO3DataStructs* data)
{
    // The check comes first because at() throws for an extension without an entry; it also turns
    // away an entry whose function is empty.
    return ReadsStandFiles(extension) && stands.at(extension.toLower())(path, data);
}

void CFakeFileReaders::ImportExcelAccess(QWidget* parent, CTAVRO3DataStructs* document,
                                         const TakeImportedStands& take)
{
    if (excelAccess)
        excelAccess(parent, document, take);
}
