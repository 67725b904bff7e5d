#pragma once
// The ZOL-3 data file ("zol3"): a two-line heading (the banner "ZOL-3 data
// file" and a version) over INI text whose section names depend on the
// version. The reader fills records of its own: stands with height classes
// and plots of observations, and the plant species list. It shows nothing.
//
//   ZOL3File file(NewZOL3File());
//   if (!ReadZOL3Stands(file.get(), path, &errors)) ... "Could not open file"
//   for (const auto& stand : file->stands) ...
//
// Every count read from the file is bounded by the file's size: a count
// larger than the file can hold fails the read with a message in *errors,
// at the count's line.

#include "import/RecordBlocks.h"
#include "platform/ReadProblems.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CIniIndex;
struct ZOL3_FileStruct;
struct ZOL3_StandStruct;
struct ZOL3_UnderPlotStruct;

struct ZOL3_HtClassStruct
{
    ZOL3_StandStruct* owner = nullptr;
    int code = 0;  // the file's code when above 0, else the 1-based position
    double upper = 0.0;
    double lower = 0.0;
};

// An understory or ground observation.
struct ZOL3_UnderObsStruct
{
    ZOL3_UnderPlotStruct* owner = nullptr;
    QString id;
    QString species;   // species code; "ZOL999" when new
    bool alive = true;
    int count = 1;     // stems the observation stands for
    double dbh = 0.0;
    QString origin;
    double height = 0.0;
    int heightClass = 0;  // a height-class code of the stand
};

// An understory or ground plot.
struct ZOL3_UnderPlotStruct
{
    ZOL3_StandStruct* owner = nullptr;
    QString plotId;
    RecordBlocks<ZOL3_UnderObsStruct> observations;
};

struct ZOL3_StandStruct
{
    ZOL3_FileStruct* owner = nullptr;
    QString standId;
    double plotSize = 0.01;
    RecordBlocks<ZOL3_HtClassStruct> heightClasses;
    // The plots of all the stand's clusters, cluster after cluster.
    RecordBlocks<ZOL3_UnderPlotStruct> plots;
};

struct ZOL3_PlantStruct
{
    ZOL3_FileStruct* owner = nullptr;
    QString symbol;    // "species_symbol"
    QString userCode;  // "species_user"
    int userCodeLine = 0;  // its line in the file (1-based), 0 when missing
};

struct ZOL3_FileStruct
{
    ZOL3_FileStruct();
    ~ZOL3_FileStruct();
    QString path;
    QString version;
    const CIniIndex* entries = nullptr;  // the file's entries while a read runs
    std::vector<std::unique_ptr<ZOL3_StandStruct>> stands;
    std::vector<std::unique_ptr<ZOL3_PlantStruct>> plants;
    // Values the user entered that are not plain, as read by the last read
    // (at most 100 of a kind, then a line with the count of the rest).
    ReadProblemList warnings;
};

struct ZOL3FileDeleter
{
    void operator()(ZOL3_FileStruct* file) const;
};
using ZOL3File = std::unique_ptr<ZOL3_FileStruct, ZOL3FileDeleter>;

// The value part of a typed entry "type,id,value" (or a bare value); *id and
// *type (optional) get the entry's id and type code (1 int, 2 bol, 3 dbl, 4 str).
QString ParseZOL3Value(const QString& entry, int* id = nullptr, int* type = nullptr);

// Typed fields of a section; a missing entry gives the field's default.
QString GetZOL3Text(const ZOL3_FileStruct* file, const QString& section, const QString& key);
bool GetZOL3Bool(const ZOL3_FileStruct* file, const QString& section, const QString& key);
int GetZOL3Int(const ZOL3_FileStruct* file, const QString& section, const QString& key);
double GetZOL3Double(const ZOL3_FileStruct* file, const QString& section, const QString& key);

ZOL3_FileStruct* NewZOL3File();
// Records appended to their owner, with their defaults; null for no owner.
ZOL3_StandStruct* NewZOL3Stand(ZOL3_FileStruct* file);
ZOL3_UnderPlotStruct* NewZOL3UnderPlot(ZOL3_StandStruct* stand);
ZOL3_UnderObsStruct* NewZOL3UnderObs(ZOL3_UnderPlotStruct* plot);
void FreeZOL3File(ZOL3_FileStruct* file);

// True when line 1 is the banner; *version (optional) then gets line 2.
bool IsZOL3DataFile(const QString& path, QString* version = nullptr);

// True when the file was recognised and loaded; fills the plant list or the
// stand tree. Problems beyond "not a ZOL-3 file" are appended to *errors.
bool ReadZOL3PlantSpecies(ZOL3_FileStruct* file, const QString& path, ReadProblemList* errors = nullptr);
bool ReadZOL3Stands(ZOL3_FileStruct* file, const QString& path, ReadProblemList* errors = nullptr);
// The same on the file's bytes already in memory (path is only recorded).
bool ReadZOL3PlantSpeciesBytes(ZOL3_FileStruct* file, QByteArrayView bytes, const QString& path,
                               ReadProblemList* errors = nullptr);
bool ReadZOL3StandsBytes(ZOL3_FileStruct* file, QByteArrayView bytes, const QString& path,
                         ReadProblemList* errors = nullptr);
