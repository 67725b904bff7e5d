#pragma once
// The file types the stand view's "+Add+" tab reads stands from, in the order
// the file dialog offers them. The program's own documents are read by the
// document; the others by the installed file readers (views/common/ImportReaders.h).
// A format with no reader installed tells the user it cannot be read.

#include <QString>
#include <vector>

struct StandFileType
{
    QString description;  // as the file dialog's filter names it
    QString extension;
};

// "TAVRO-3", "TAVRO-2 XML", "ZOL-3" and "VARNEK", in this order.
const std::vector<StandFileType>& StandFileTypes();
