#pragma once
// The document file: INI-style text, written and read by the rules of CIniFile.
// CTAVRO3DataStructs::WriteDataFile and CTAVRO3DataStructs::ReadDataFile
// (declared in DataStructs.h) are the entry points; this header adds what
// they report besides their result.

#include "platform/ReadProblems.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

class CTAVRO3DataStructs;

// What a save reports besides its result.
struct DataFileWriteResult
{
    QString error;           // why the file was not written; empty on success
    QStringList lostFields;  // fields whose characters without a byte were written as '?'
    QStringList flattenedFields;  // one-line fields whose line breaks were written as blanks
};

// The key of "Heading" that says the code sections list every code: when a
// file has it, species it does not name have no code after reading.
inline constexpr char16_t kCodesCompleteKey[] = u"Species codes complete";

// Reads a document file held in memory, as ReadDataFile reads a file,
// without showing anything. True when no error was recorded.
bool ReadDataFileBytes(CTAVRO3DataStructs* data, QByteArrayView bytes,
                       ReadProblems* problems);

// The message-box text of a read: the errors when there are any, else the
// warnings; empty when there is neither.
QString DataFileProblemsText(const ReadProblems& problems);
// The headings DataFileProblemsText puts above the errors and the warnings.
QString DataFileErrorHeading();
QString DataFileWarningHeading();
