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

#include "platform/ReadProblems.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

class CIniIndex;
struct ZOL3_FileStruct;
struct ZOL3_StandStruct;
struct ZOL3_UnderPlotStruct;

// Records of one kind, reached as through pointers (records[i]->field) and
// held in blocks: one allocation holds many, and each record keeps its
// address while more are added.
template <class T>
class ZOL3Records
{
public:
    using const_iterator = typename std::vector<T*>::const_iterator;
    ZOL3Records() = default;
    // A copy would point into the records of the one it copies.
    ZOL3Records(const ZOL3Records&) = delete;
    ZOL3Records& operator=(const ZOL3Records&) = delete;
    ZOL3Records(ZOL3Records&&) noexcept = default;
    ZOL3Records& operator=(ZOL3Records&&) noexcept = default;
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    T* operator[](size_t i) const { return m_items[i]; }
    T* at(size_t i) const { return m_items.at(i); }
    T* front() const { return m_items.front(); }
    T* back() const { return m_items.back(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    // Room for n records more in one block.
    void reserve(size_t n)
    {
        m_items.reserve(m_items.size() + n);
        if (room() < n)
            newBlock(n);
    }
    // A new record at the end, with its defaults.
    T* add()
    {
        if (room() == 0)
            newBlock(std::max<size_t>(8, m_items.size()));
        std::vector<T>& block = last();
        block.emplace_back();  // within the block's capacity: nothing moves
        m_items.push_back(&block.back());
        return m_items.back();
    }
    void clear()
    {
        m_items.clear();
        m_blocks.clear();
        m_first = {};
    }

private:
    std::vector<T>& last() { return m_blocks.empty() ? m_first : m_blocks.back(); }
    size_t room() { return last().capacity() - last().size(); }
    void newBlock(size_t n)
    {
        if (m_first.capacity() == 0)
            m_first.reserve(n);
        else
            m_blocks.emplace_back().reserve(n);
    }

    std::vector<T*> m_items;
    std::vector<T> m_first;  // the one block a list of known size needs
    std::vector<std::vector<T>> m_blocks;
};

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
    ZOL3Records<ZOL3_UnderObsStruct> observations;
};

struct ZOL3_StandStruct
{
    ZOL3_FileStruct* owner = nullptr;
    QString standId;
    double plotSize = 0.01;
    ZOL3Records<ZOL3_HtClassStruct> heightClasses;
    // The plots of all the stand's clusters, cluster after cluster.
    ZOL3Records<ZOL3_UnderPlotStruct> plots;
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
