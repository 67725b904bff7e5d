#pragma once
// Puts the readers of other programs' files and of older formats behind the
// views' import choices: knowledgebase files, species codes and stands.

void InstallFileReaders();
