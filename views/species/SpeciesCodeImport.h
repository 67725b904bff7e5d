#pragma once
// Where the species-code import reads from: one reader per file extension,
// and the sibling programs' file readers those readers rest on. A reader
// that is not installed yet tells the user that the format cannot be read.

#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <vector>

class CTAVRO3DataStructs;

// One species row of a sibling program's species definition: the species'
// code (its PLANTS symbol), its mnemonic code and its QOB species number.
struct DefSpeciesRow
{
    QString speciesCode;
    QString mnemonic;
    int qob = 0;
    // Whether the file gave the row its mnemonic and its QOB number (false
    // where the row keeps the built-in definition's).
    bool mnemonicInFile = true;
    bool qobInFile = true;
};

// One plant of a ZOL data file's species list: its PLANTS symbol and the
// user's own code for it (may be empty).
struct ZolPlantRow
{
    QString symbol;
    QString userCode;
};

struct SpeciesCodeFileReaders
{
    // The rows of the default species definition with the file read over it;
    // false with the problems found.
    std::function<bool(const QString& path, std::vector<DefSpeciesRow>* rows,
                       QStringList* problems)>
        readDef;
    // The plant species list of a ZOL data file; false when it cannot be read.
    std::function<bool(const QString& path, std::vector<ZolPlantRow>* plants)> readZolPlants;
};

// The readers in use; empty members until their formats are wired in.
SpeciesCodeFileReaders& GetSpeciesCodeFileReaders();

// How many codes of each kind a file itself gives species of the program;
// -1 where its reader cannot tell them from the codes it starts with.
struct SpeciesCodeCounts
{
    int mnemonic = -1;
    int numeric = -1;
};

// A reader of species codes by extension (compared without case).
struct SpeciesCodeFileType
{
    const char* extension;
    bool (*read)(const QString& path, CTAVRO3DataStructs* data, SpeciesCodeCounts* counts);
};
// The readers by extension (with the view: they are its own readers).
std::span<const SpeciesCodeFileType> SpeciesCodeFileTypes();
