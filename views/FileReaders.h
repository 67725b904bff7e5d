#pragma once
// The program's readers of other programs' files and of older formats, put
// behind the views' import choices (views/common/ImportReaders.h).

#include <memory>

class IFileReaders;

// The program makes them once and hands them to the views it makes. While
// they live, the VARNEK readers ask the platform's file dialogs for a file.
std::unique_ptr<IFileReaders> MakeProgramFileReaders();
