#pragma once
// The program's readers of other programs' files and of older formats, put
// behind the views' import choices (views/common/ImportReaders.h).

void InstallFileReaders();
