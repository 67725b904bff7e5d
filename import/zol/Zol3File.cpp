#include "import/zol/Zol3File.h"

#include "import/ImportProblems.h"
#include "import/RecordBudget.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "platform/Version.h"

#include <QFile>

#include <initializer_list>

namespace {

const QString kBanner = QStringLiteral("ZOL-3 data file");
const qint64 kKeyedNames = 3025000;  // "3.25.0": keyed section names
const qint64 kUnderstory = 3026000;  // "3.26.0": understory plots in place of ground plots

// The pattern with each "%d" replaced by the next number.
QString sectionName(const char* pattern, std::initializer_list<int> numbers)
{
    QString out;
    auto n = numbers.begin();
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 'd' && n != numbers.end()) {
            out += QString::number(*n++);
            ++p;
        } else {
            out += QLatin1Char(*p);
        }
    }
    return out;
}

QString entry(const ZOL3_FileStruct* file, const QString& section, const QString& key)
{
    if (!file || !file->ini)
        return QString();
    return ParseZOL3Value(file->ini->GetString(section, key, true));
}

class Reader
{
public:
    Reader(ZOL3_FileStruct* file, qsizetype lines, QStringList* errors)
        : m_file(file), m_budget(RecordBudget::ForLines(lines)), m_errors(errors)
    {
        const qint64 version = VersionToNumber(file->version);
        m_keyed = version >= kKeyedNames;
        m_understory = version >= kUnderstory;
        m_fileSection = m_keyed ? QStringLiteral("zol_file") : QStringLiteral("File");
    }

    bool plants();
    bool stands();

private:
    // A count of the section (0 for 0 or less), taken from the budget; -1
    // when it is more than the file can hold.
    int count(const QString& section, const char* key);
    bool stand(int s);
    void readObs(ZOL3_UnderObsStruct* obs, const QString& section, const QString& prefix) const;
    void completeHeight(ZOL3_UnderObsStruct* obs) const;
    QString name(const char* spaced, const char* keyed, std::initializer_list<int> numbers) const
    {
        return sectionName(m_keyed ? keyed : spaced, numbers);
    }

    ZOL3_FileStruct* m_file;
    RecordBudget m_budget;
    QStringList* m_errors;
    bool m_keyed = false;
    bool m_understory = false;
    QString m_fileSection;
};

int Reader::count(const QString& section, const char* key)
{
    const QString k = QString::fromLatin1(key);
    const int n = m_file->ini->GetInt(section, k);
    if (n <= 0)
        return 0;  // reads nothing
    if (!m_budget.Take(n)) {
        if (m_errors)
            m_errors->append(
                RecordBudget::TooLargeText(k, QStringLiteral("section '") + section + u'\'', n));
        return -1;
    }
    return n;
}

bool Reader::plants()
{
    const int n = count(m_fileSection, "Plant Species Count");
    if (n < 0)
        return false;
    for (int i = 0; i < n; ++i) {
        const QString sec = FormatInt(
            m_keyed ? QStringLiteral("plant_species: %d") : QStringLiteral("Plant species %d"), i);
        auto plant = std::make_unique<ZOL3_PlantStruct>();
        plant->owner = m_file;
        plant->symbol = GetZOL3Text(m_file, sec, QStringLiteral("species_symbol"));
        plant->userCode = GetZOL3Text(m_file, sec, QStringLiteral("species_user"));
        m_file->plants.push_back(std::move(plant));
    }
    return true;
}

bool Reader::stands()
{
    const int n = count(m_fileSection, "Stand Count");
    if (n < 0)
        return false;
    for (int s = 0; s < n; ++s)
        if (!stand(s))
            return false;
    return true;
}

void Reader::readObs(ZOL3_UnderObsStruct* obs, const QString& sec, const QString& prefix) const
{
    const ZOL3_FileStruct* f = m_file;
    obs->id = GetZOL3Text(f, sec, prefix + QStringLiteral("id"));
    obs->alive = GetZOL3Bool(f, sec, prefix + QStringLiteral("alive"));
    obs->species = GetZOL3Text(f, sec, prefix + QStringLiteral("spp"));
    obs->count = GetZOL3Int(f, sec, prefix + QStringLiteral("count"));
    obs->dbh = GetZOL3Double(f, sec, prefix + QStringLiteral("dbh"));
    obs->origin = GetZOL3Text(f, sec, prefix + QStringLiteral("origin"));
    obs->height = GetZOL3Double(f, sec, prefix + QStringLiteral("height"));
    obs->heightClass = GetZOL3Int(f, sec, prefix + QStringLiteral("height_class"));
}

// A ground observation without height takes the middle of its height class,
// or a height by its diameter.
void Reader::completeHeight(ZOL3_UnderObsStruct* obs) const
{
    if (obs->height > 0.0)
        return;
    const ZOL3_HtClassStruct* found = nullptr;
    for (const auto& h : obs->owner->owner->heightClasses) {
        if (h->code == obs->heightClass) {
            found = h.get();
            break;
        }
    }
    if (obs->dbh == 0.0)
        obs->dbh = 0.1;
    if (found)
        obs->height = (found->lower + found->upper) * 0.5;
    else
        obs->height = obs->dbh >= 0.5 ? 15.0 : obs->dbh >= 0.1 ? 5.0 : 2.0;
}

bool Reader::stand(int s)
{
    ZOL3_StandStruct* stand = NewZOL3Stand(m_file);
    const QString header = FormatInt(
        m_keyed ? QStringLiteral("stand_header: %d") : QStringLiteral("Stand Header %d"), s);
    const QString snapshot = FormatInt(m_keyed ? QStringLiteral("stand_snapshot: %d,-1")
                                               : QStringLiteral("Stand Snapshot %d Inventory"),
                                       s);
    stand->standId = GetZOL3Text(m_file, header, QStringLiteral("stand_id"));
    stand->plotSize = GetZOL3Double(m_file, snapshot, QStringLiteral("inventory_under_size"));

    const int classes = count(header, "Height Class Count");
    if (classes < 0)
        return false;
    for (int h = 0; h < classes; ++h) {
        const QString sec = name("Height class %d %d", "height_class: %d,%d", {s, h});
        auto hc = std::make_unique<ZOL3_HtClassStruct>();
        hc->owner = stand;
        hc->upper = GetZOL3Double(m_file, sec, QStringLiteral("height_class_max"));
        hc->lower = GetZOL3Double(m_file, sec, QStringLiteral("height_class_min"));
        const int code = GetZOL3Int(m_file, sec, QStringLiteral("height_class_code"));
        hc->code = code > 0 ? code : int(stand->heightClasses.size()) + 1;
        stand->heightClasses.push_back(std::move(hc));
    }

    const int clusters = count(snapshot, "Cluster Count");
    if (clusters < 0)
        return false;
    for (int c = 0; c < clusters; ++c) {
        const QString cluster = name("Cluster %d %d %d", "cluster: %d,%d,%d", {s, -1, c});
        const int plots =
            count(cluster, m_understory ? "Understory Plot Count" : "Ground Plot Count");
        if (plots < 0)
            return false;
        for (int p = 0; p < plots; ++p) {
            ZOL3_UnderPlotStruct* plot = NewZOL3UnderPlot(stand);
            const QString plotSec =
                m_understory ? sectionName("under_plot: %d,%d,%d,%d", {s, -1, c, p})
                             : name("Plot %d %d %d ground %d", "ground_plot: %d,%d,%d,%d",
                                    {s, -1, c, p});
            plot->plotId = GetZOL3Text(m_file, plotSec,
                                       m_understory ? QStringLiteral("under_id")
                                                    : QStringLiteral("ground_id"));
            const int observations = count(plotSec, "Observation Count");
            if (observations < 0)
                return false;
            for (int o = 0; o < observations; ++o) {
                ZOL3_UnderObsStruct* obs = NewZOL3UnderObs(plot);
                if (m_understory) {
                    readObs(obs, sectionName("under_obs: %d,%d,%d,%d,%d,%d", {s, -1, c, p, 0, o}),
                            QStringLiteral("under_obs_"));
                } else {
                    const QString sec =
                        m_keyed ? sectionName("ground_obs: %d,%d,%d,%d,%d,%d", {s, -1, c, p, 0, o})
                                : sectionName("Observation %d %d %d ground %d %d", {s, -1, c, p, o});
                    readObs(obs, sec, QStringLiteral("ground_obs_"));
                    completeHeight(obs);
                }
            }
        }
    }
    return true;
}

// The banner test on decoded text: its first two lines.
bool bannerAndVersion(const QStringList& lines, QString* version)
{
    if (lines.isEmpty() || lines[0] != kBanner)
        return false;
    if (version)
        *version = lines.size() > 1 ? lines[1] : QString();
    return true;
}

enum class What { Plants, Stands };

bool readBytes(ZOL3_FileStruct* file, QByteArrayView bytes, const QString& path,
               QStringList* errors, What what)
{
    if (!file)
        return false;
    file->path.clear();
    file->version.clear();
    file->stands.clear();
    file->plants.clear();
    file->ini.reset();
    const QString text = DecodeAnsi(bytes);
    const QStringList lines = SplitTextLines(text);
    QString version;
    if (!bannerAndVersion(lines, &version))
        return false;
    file->path = path;
    file->ini = std::make_unique<CIniFile>();
    file->ini->LoadText(text);
    file->version = version;

    Reader reader(file, lines.size(), errors);
    if (what == What::Plants ? reader.plants() : reader.stands())
        return true;
    // Too large a count: the record is left empty.
    file->stands.clear();
    file->plants.clear();
    file->ini.reset();
    return false;
}

bool readFile(ZOL3_FileStruct* file, const QString& path, QStringList* errors, What what)
{
    if (!file)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        file->path.clear();
        file->version.clear();
        file->stands.clear();
        return false;
    }
    return readBytes(file, f.readAll(), path, errors, what);
}

}  // namespace

ZOL3_FileStruct::ZOL3_FileStruct() = default;
ZOL3_FileStruct::~ZOL3_FileStruct() = default;

void ZOL3FileDeleter::operator()(ZOL3_FileStruct* file) const
{
    FreeZOL3File(file);
}

QString ParseZOL3Value(const QString& entry, int* id, int* type)
{
    if (id)
        *id = 0;
    if (type)
        *type = 0;
    if (entry.isEmpty())
        return QString();
    QStringList pieces;
    const int n = SplitString(entry, QStringLiteral(","), true, true, &pieces);
    if (n >= 3) {
        const qsizetype first = entry.indexOf(u',');
        const qsizetype second = entry.indexOf(u',', first + 1);
        if (type) {
            const QString kind = AsciiLower(pieces[0]);
            if (kind.contains(u"int"))
                *type = 1;
            if (kind.contains(u"dbl"))
                *type = 3;
            if (kind.contains(u"str"))
                *type = 4;
            if (kind.contains(u"bol"))
                *type = 2;
        }
        if (id)
            *id = ReadLeadingInt(pieces[1]);
        return entry.mid(second + 1);
    }
    return n == 2 ? QString() : entry;
}

QString GetZOL3Text(const ZOL3_FileStruct* file, const QString& section, const QString& key)
{
    const QString v = entry(file, section, key);
    if (v.isEmpty() && key == u"under_obs_spp")
        return QStringLiteral("ZOL999");
    return v;
}

bool GetZOL3Bool(const ZOL3_FileStruct* file, const QString& section, const QString& key)
{
    const QString v = entry(file, section, key);
    if (v.isEmpty())
        return key == u"under_obs_alive";
    return v == u"TRUE";
}

int GetZOL3Int(const ZOL3_FileStruct* file, const QString& section, const QString& key)
{
    const QString v = entry(file, section, key);
    if (v.isEmpty())
        return key == u"under_obs_count" ? 1 : 0;
    return ReadLeadingInt(v);
}

double GetZOL3Double(const ZOL3_FileStruct* file, const QString& section, const QString& key)
{
    const QString v = entry(file, section, key);
    if (v.isEmpty())
        return key == u"inventory_under_size" ? 0.01 : 0.0;
    return ReadDecimal(v);
}

ZOL3_FileStruct* NewZOL3File()
{
    return new ZOL3_FileStruct();
}

ZOL3_StandStruct* NewZOL3Stand(ZOL3_FileStruct* file)
{
    if (!file)
        return nullptr;
    auto stand = std::make_unique<ZOL3_StandStruct>();
    stand->owner = file;
    stand->standId = GetZOL3Text(nullptr, QString(), QStringLiteral("stand_id"));
    stand->plotSize = GetZOL3Double(nullptr, QString(), QStringLiteral("inventory_under_size"));
    file->stands.push_back(std::move(stand));
    return file->stands.back().get();
}

ZOL3_UnderPlotStruct* NewZOL3UnderPlot(ZOL3_StandStruct* stand)
{
    if (!stand)
        return nullptr;
    auto plot = std::make_unique<ZOL3_UnderPlotStruct>();
    plot->owner = stand;
    stand->plots.push_back(std::move(plot));
    return stand->plots.back().get();
}

ZOL3_UnderObsStruct* NewZOL3UnderObs(ZOL3_UnderPlotStruct* plot)
{
    if (!plot)
        return nullptr;
    auto obs = std::make_unique<ZOL3_UnderObsStruct>();
    obs->owner = plot;
    const QString none;
    obs->species = GetZOL3Text(nullptr, none, QStringLiteral("under_obs_spp"));
    obs->alive = GetZOL3Bool(nullptr, none, QStringLiteral("under_obs_alive"));
    obs->count = GetZOL3Int(nullptr, none, QStringLiteral("under_obs_count"));
    plot->observations.push_back(std::move(obs));
    return plot->observations.back().get();
}

void FreeZOL3File(ZOL3_FileStruct* file)
{
    delete file;
}

bool IsZOL3DataFile(const QString& path, QString* version)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Only the heading is needed: two lines of at most a few bytes each.
    QStringList lines;
    for (int i = 0; i < 2 && !f.atEnd(); ++i)
        lines.append(SplitTextLines(DecodeAnsi(f.readLine(4096))).value(0));
    return bannerAndVersion(lines, version);
}

bool ReadZOL3PlantSpecies(ZOL3_FileStruct* file, const QString& path, QStringList* errors)
{
    return readFile(file, path, errors, What::Plants);
}

bool ReadZOL3Stands(ZOL3_FileStruct* file, const QString& path, QStringList* errors)
{
    return readFile(file, path, errors, What::Stands);
}

bool ReadZOL3PlantSpeciesBytes(ZOL3_FileStruct* file, QByteArrayView bytes, const QString& path,
                               QStringList* errors)
{
    return readBytes(file, bytes, path, errors, What::Plants);
}

bool ReadZOL3StandsBytes(ZOL3_FileStruct* file, QByteArrayView bytes, const QString& path,
                         QStringList* errors)
{
    return readBytes(file, bytes, path, errors, What::Stands);
}
