#pragma once
// The program's readers of other programs' files and of older formats, run
// with their problems shown in message boxes, each reader's in the boxes it
// has always used. False when nothing was read.

#include <QString>

class CTAVRO3DataStructs;
struct ReadProblems;

// Knowledgebase files: errors (then false) or at most 25 warnings.
bool ReadOldKbFile(const QString& path, CTAVRO3DataStructs* data);
// ASCII knowledgebase files: "Could not open file" (then false) or at most
// 10 warnings with the format help.
bool ReadKbFlatFile(const QString& path, CTAVRO3DataStructs* data);

// Stand files: a parse error in a box captioned "XML Parsing error", other
// errors under their heading, warnings in one box.
bool ReadXmlStandFile(const QString& path, CTAVRO3DataStructs* data);
// The failure in a plain box.
bool ReadZol3StandFile(const QString& path, CTAVRO3DataStructs* data);
// Errors after "ERROR:\n", or the reason a file that was read is refused.
bool ReadNek7StandFile(const QString& path, CTAVRO3DataStructs* data);

// The VARNEK chooser's file that could not be opened.
void ShowVarnekNotOpened(const ReadProblems& problems);
