#include "import/zol/Zol3File.h"

#include "import/ImportProblems.h"
#include "model/CellValue.h"
#include "model/RecordBudget.h"
#include "platform/IniFile.h"
#include "platform/IniIndex.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "platform/Version.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

const QString kBanner = QStringLiteral("ZOL-3 data file");
const qint64 kKeyedNames = 3025000;  // "3.25.0": keyed section names
const qint64 kUnderstory = 3026000;  // "3.26.0": understory plots in place of ground plots

// A section name: the pattern with each "%d" replaced by the next number.
class SectionName
{
public:
    SectionName(const char* pattern, std::initializer_list<int> numbers)
    {
        auto n = numbers.begin();
        for (const char* p = pattern; *p && m_size < kMax - 12; ++p) {
            if (p[0] == '%' && p[1] == 'd' && n != numbers.end()) {
                m_size = qsizetype(std::to_chars(m_text + m_size, m_text + kMax, *n++).ptr - m_text);
                ++p;
            } else {
                m_text[m_size++] = *p;
            }
        }
    }
    // The name with one more number after it.
    SectionName(const SectionName& start, int number) : m_size(start.m_size)
    {
        std::memcpy(m_text, start.m_text, size_t(m_size));
        m_size = qsizetype(std::to_chars(m_text + m_size, m_text + kMax, number).ptr - m_text);
    }
    QByteArrayView view() const { return QByteArrayView(m_text, m_size); }
    QString text() const { return QString::fromLatin1(m_text, m_size); }

private:
    static constexpr qsizetype kMax = 128;
    char m_text[kMax];
    qsizetype m_size = 0;
};

// The value part of an entry with quotes, by the rule of valuePart.
[[gnu::noinline]] QByteArrayView quotedValuePart(QByteArrayView entry)
{
    const char* p = entry.data();
    const qsizetype n = entry.size();
    const qsizetype first = entry.indexOf(',');
    const qsizetype second = first < 0 ? -1 : entry.indexOf(',', first + 1);
    int commas = 0;  // outside quotes, up to two
    bool inQuotes = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '"')
            inQuotes = !inQuotes;
        else if (p[i] == ',' && !inQuotes && ++commas == 2)
            return entry.sliced(second + 1);
    }
    return commas == 0 ? entry : QByteArrayView();
}

// The value part of a typed entry, on the bytes: as ParseZOL3Value. Two
// commas outside quotes make a typed entry, whose value starts after the
// second comma of all.
QByteArrayView valuePart(QByteArrayView entry)
{
    const char* const end = entry.data() + entry.size();
    const char* first = nullptr;
    const char* c = entry.data();
    // Returns true when the byte at c ends the search, with *found the value.
    auto stop = [&](QByteArrayView* found) {
        if (*c == '"') {
            *found = quotedValuePart(entry);
            return true;
        }
        if (*c == ',') {
            if (first) {
                *found = QByteArrayView(c + 1, end);
                return true;
            }
            first = c;
        }
        return false;
    };
    QByteArrayView found;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time to the next byte below '-' (the quote and
        // the comma among them): letters and digits are passed at once.
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
        while (end - c >= 8) {
            std::uint64_t word;
            std::memcpy(&word, c, 8);
            // The lowest flag marks the first such byte (borrows only go up).
            const std::uint64_t low = (word - kOnes * '-') & ~word & kHighs;
            if (!low) {
                c += 8;
                continue;
            }
            c += std::countr_zero(low) / 8;
            if (stop(&found))
                return found;
            ++c;
        }
    }
    for (; c != end; ++c) {
        // Letters and digits come after both the quote and the comma.
        if (static_cast<unsigned char>(*c) > ',')
            continue;
        if (stop(&found))
            return found;
    }
    return first ? QByteArrayView() : entry;
}

// The typed fields by the rules of GetZOL3Text and the others, on an entry's
// bytes (null when the key is missing); the default depends on the key.
QString textField(QByteArrayView entry, bool spp)
{
    const QByteArrayView v = valuePart(entry);
    if (v.isEmpty())
        return spp ? QStringLiteral("ZOL999") : QString();
    return DecodeAnsi(v);
}

bool boolField(QByteArrayView entry, bool underAlive)
{
    const QByteArrayView v = valuePart(entry);
    return v.isEmpty() ? underAlive : v == "TRUE";
}


// The same short texts (species codes, origins, numbered ids) come back for
// every observation: they share one string each.
class TextCache
{
public:
    QString text(QByteArrayView entry, bool spp)
    {
        const QByteArrayView v = valuePart(entry);
        if (v.isEmpty() || v.size() > kLongest)
            return textField(entry, spp);
        size_t h = size_t(v.size());
        for (const char c : v)
            h = h * 31 + static_cast<unsigned char>(c);
        if (m_slots.empty())
            resize(64);
        for (size_t i = spread(h) & m_mask;; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (slot.key.data() == nullptr) {
                QString t = DecodeAnsi(v);
                if (m_used < kMaxTexts) {
                    slot = {v, h, t};
                    if (++m_used * 2 > m_slots.size())
                        grow();
                }
                return t;
            }
            if (slot.hash == h && SameBytes(slot.key, v))
                return slot.text;
        }
    }

private:
    static constexpr qsizetype kLongest = 16;
    static constexpr size_t kMaxTexts = 4096;
    struct Slot
    {
        QByteArrayView key;  // views the file
        size_t hash = 0;
        QString text;
    };

    // The slot to start at: the hash's bits mixed, as short texts differ
    // in their last bytes only.
    static size_t spread(size_t hash) { return size_t((std::uint64_t(hash) * 0x9E3779B97F4A7C15ULL) >> 32); }
    void resize(size_t count)
    {
        m_slots.resize(count);
        m_mask = count - 1;
    }

    void grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        resize(old.size() * 2);
        for (Slot& slot : old) {
            if (slot.key.data() == nullptr)
                continue;
            size_t i = spread(slot.hash) & m_mask;
            while (m_slots[i].key.data() != nullptr)
                i = (i + 1) & m_mask;
            m_slots[i] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots;  // open addressing; the size is a power of two
    size_t m_mask = 0;
    size_t m_used = 0;
};

// The bytes at p as a number, for compares.
template <class T>
T loadBytes(const char* p)
{
    T t;
    std::memcpy(&t, p, sizeof t);
    return t;
}

// Whether p starts with the bytes of name (p holds at least as many): words
// compared, the last one overlapping the one before where the size is odd.
template <size_t N>
bool startsWith(const char* p, const char (&name)[N])
{
    constexpr size_t n = N - 1;
    auto same = [&]<class T>(size_t at) { return loadBytes<T>(p + at) == loadBytes<T>(name + at); };
    if constexpr (n >= 8) {
        size_t i = 0;
        for (; i + 8 < n; i += 8)
            if (!same.template operator()<std::uint64_t>(i))
                return false;
        return same.template operator()<std::uint64_t>(n - 8);
    } else if constexpr (n >= 4) {
        return same.template operator()<std::uint32_t>(0) && same.template operator()<std::uint32_t>(n - 4);
    } else if constexpr (n >= 2) {
        return same.template operator()<std::uint16_t>(0) && same.template operator()<std::uint16_t>(n - 2);
    } else {
        return n == 0 || p[0] == name[0];
    }
}

class Reader
{
public:
    Reader(ZOL3_FileStruct* file, QByteArrayView text, const CIniIndex& entries,
           ReadProblemList* errors)
        : m_file(file), m_text(text), m_entries(entries), m_budget(RecordBudget::ForLines(entries.LineCount())),
          m_errors(errors)
    {
        const qint64 version = VersionToNumber(file->version);
        m_keyed = version >= kKeyedNames;
        m_understory = version >= kUnderstory;
    }

    bool plants();
    bool stands();
    // Counts the value warnings beyond the cap in a last line.
    void finishWarnings() { m_warnings.Finish(); }

private:
    // A count of the section (0 for 0 or less), taken from the budget; -1
    // when it is more than the file can hold.
    int count(const SectionName& section, const char* key);
    // The entry of key in the section (null when missing).
    QByteArrayView entry(const SectionName& section, const char* key);
    // The section's number (-1 when missing). Sections are mostly asked for
    // in file order: the last one found, the one after it and the one found
    // before it are tried first.
    int find(const SectionName& section);
    bool stand(int s);
    void readObs(ZOL3_UnderObsStruct* obs, const SectionName& section, bool under);
    // A value the user entered, through the one conversion and read as
    // written; empty gives the key's default. A plain number is read at
    // once; any other value is read in full, and warned of at its line when
    // it is not plain.
    int intField(QByteArrayView entry, int empty, ValueKind kind, QByteArrayView prefix, const char* key)
    {
        const QByteArrayView v = valuePart(entry);
        double plain = 0;
        return v.isEmpty()                               ? empty
               : ReadPlainBytesNumber(kind, v, &plain) ? int(plain)
                                                         : fullValue(v, kind, prefix, key).Int();
    }
    double doubleField(QByteArrayView entry, double empty, ValueKind kind, QByteArrayView prefix, const char* key)
    {
        const QByteArrayView v = valuePart(entry);
        double plain = 0;
        return v.isEmpty()                               ? empty
               : ReadPlainBytesNumber(kind, v, &plain) ? plain
                                                         : fullValue(v, kind, prefix, key).number;
    }
    CellValue fullValue(QByteArrayView v, ValueKind kind, QByteArrayView prefix, const char* key);
    void completeHeight(ZOL3_UnderObsStruct* obs) const;
    SectionName name(const char* spaced, const char* keyed, std::initializer_list<int> numbers) const
    {
        return SectionName(m_keyed ? keyed : spaced, numbers);
    }

    // The 1-based line of a value that points into the text; 0 for none.
    // Values asked for in file order cost one pass over the text in all.
    int lineOf(QByteArrayView value);

    ZOL3_FileStruct* m_file;
    QByteArrayView m_text;
    qsizetype m_lineOffset = 0;  // where the last line count stopped
    int m_lineNumber = 1;        // the line at m_lineOffset
    const CIniIndex& m_entries;
    RecordBudget m_budget;
    ReadProblemList* m_errors;
    bool m_keyed = false;
    bool m_understory = false;
    TextCache m_texts;
    int m_last = -1;    // the section found last
    int m_before = -1;  // the one found before it (a stand's header after its snapshot)
    ValueWarnings m_warnings{&m_file->warnings};
};

CellValue Reader::fullValue(QByteArrayView v, ValueKind kind, QByteArrayView prefix, const char* key)
{
    CellValue r = ReadBytesAsWritten(kind, v);
    if (!std::isfinite(r.number))
        r.number = 0.0;
    if (!r.Plain()) {
        const int line = lineOf(v);
        m_warnings.Add(FormatInt(QStringLiteral("Line %d: "), line),
                       QString::fromLatin1(prefix) + QString::fromLatin1(key), kind, r, line);
    }
    return r;
}

int Reader::find(const SectionName& section)
{
    const QByteArrayView name = section.view();
    if (m_entries.IsNamed(m_last, name))
        return m_last;
    int found = m_last + 1;
    if (!m_entries.IsNamed(found, name)) {
        found = m_entries.IsNamed(m_before, name) ? m_before : m_entries.Find(name);
        if (found < 0)
            return found;
    }
    m_before = m_last;
    m_last = found;
    return found;
}

QByteArrayView Reader::entry(const SectionName& section, const char* key)
{
    QByteArrayView v;
    m_entries.Value(find(section), QByteArrayView(key), &v);
    return v;
}

int Reader::count(const SectionName& section, const char* key)
{
    const int n = ReadLeadingInt(entry(section, key));
    if (n <= 0)
        return 0;  // reads nothing
    if (!m_budget.Take(n)) {
        if (m_errors)
            m_errors->append(RecordBudget::TooLargeText(QString::fromLatin1(key),
                                                        QStringLiteral("section '") + section.text() + u'\'',
                                                        LeadingIntText(entry(section, key))),
                             m_file->path, lineOf(entry(section, key)));
        return -1;
    }
    return n;
}

int Reader::lineOf(QByteArrayView value)
{
    if (value.data() == nullptr || value.data() < m_text.data()
        || value.data() > m_text.data() + m_text.size())
        return 0;
    const qsizetype at = value.data() - m_text.data();
    if (at < m_lineOffset) {
        m_lineOffset = 0;
        m_lineNumber = 1;
    }
    m_lineNumber += int(std::count(m_text.data() + m_lineOffset, m_text.data() + at, '\n'));
    m_lineOffset = at;
    return m_lineNumber;
}

bool Reader::plants()
{
    const SectionName file(m_keyed ? "zol_file" : "File", {});
    const int n = count(file, "Plant Species Count");
    if (n < 0)
        return false;
    for (int i = 0; i < n; ++i) {
        const SectionName sec(m_keyed ? "plant_species: %d" : "Plant species %d", {i});
        auto plant = std::make_unique<ZOL3_PlantStruct>();
        plant->owner = m_file;
        plant->symbol = textField(entry(sec, "species_symbol"), false);
        const QByteArrayView user = entry(sec, "species_user");
        plant->userCode = textField(user, false);
        plant->userCodeLine = lineOf(user);
        m_file->plants.push_back(std::move(plant));
    }
    return true;
}

bool Reader::stands()
{
    const SectionName file(m_keyed ? "zol_file" : "File", {});
    const int n = count(file, "Stand Count");
    if (n < 0)
        return false;
    for (int s = 0; s < n; ++s)
        if (!stand(s))
            return false;
    return true;
}

namespace {

enum ObsField { Id, Alive, Spp, Count, Dbh, Origin, Height, HeightClass, ObsFields };

// The field of an observation key's name (the key after its prefix).
ObsField obsField(QByteArrayView name)
{
    // Compares of a known size, done in place.
    auto is = [&]<size_t N>(const char (&text)[N]) { return startsWith(name.data(), text); };
    switch (name.size()) {
    case 2: return is("id") ? Id : ObsFields;
    case 3: return is("spp") ? Spp : is("dbh") ? Dbh : ObsFields;
    case 5: return is("alive") ? Alive : is("count") ? Count : ObsFields;
    case 6: return is("origin") ? Origin : is("height") ? Height : ObsFields;
    case 12: return is("height_class") ? HeightClass : ObsFields;
    default: return ObsFields;
    }
}

// The size a key's name would have by its first letter (room bytes from
// there on); 0 for none.
qsizetype obsNameSize(const char* name, qsizetype room)
{
    switch (*name) {
    case 'i': return 2;
    case 's':
    case 'd': return 3;
    case 'a':
    case 'c': return 5;
    case 'o': return 6;
    case 'h': return room > 6 && name[6] == '_' ? 12 : 6;
    default: return 0;
    }
}

}  // namespace

// The fields of an observation in one pass over its section's lines.
void Reader::readObs(ZOL3_UnderObsStruct* obs, const SectionName& sec, bool under)
{
    const QByteArrayView prefix = under ? QByteArrayView("under_obs_") : QByteArrayView("ground_obs_");
    const qsizetype pre = prefix.size();
    auto hasPrefix = [&](QByteArrayView key) {
        return key.size() > pre
               && (under ? startsWith(key.data(), "under_obs_") : startsWith(key.data(), "ground_obs_"));
    };
    QByteArrayView values[ObsFields];
    m_entries.ForEachLine(find(sec), [&](QByteArrayView line) {
        // The usual line, the prefix, a name and '=' right after it, is
        // taken at once: its key is what the INI rules give, as it starts
        // and ends with a letter and holds no '='. Others go by the rules.
        if (hasPrefix(line)) {
            const char* name = line.data() + pre;
            const qsizetype room = line.size() - pre;
            const qsizetype n = obsNameSize(name, room);
            const ObsField f = n > 0 && n < room && name[n] == '=' ? obsField(QByteArrayView(name, n)) : ObsFields;
            if (f != ObsFields) {
                values[f] = CIniIndex::Unquoted(CIniIndex::Trimmed(line.sliced(pre + n + 1)));
                return;
            }
        }
        const IniLine<QByteArrayView> l = ClassifyIniLine(line);
        if (l.kind != IniLine<QByteArrayView>::Key || !hasPrefix(l.name))
            return;
        const ObsField f = obsField(l.name.sliced(pre));
        if (f != ObsFields)
            values[f] = CIniIndex::Unquoted(l.value);
    });
    obs->id = m_texts.text(values[Id], false);
    obs->alive = boolField(values[Alive], under);
    obs->species = m_texts.text(values[Spp], under);
    obs->count = intField(values[Count], under ? 1 : 0, ValueKind::Count, prefix, "count");
    obs->dbh = doubleField(values[Dbh], 0.0, ValueKind::DiameterList, prefix, "dbh");
    obs->origin = m_texts.text(values[Origin], false);
    obs->height = doubleField(values[Height], 0.0, ValueKind::Coefficient, prefix, "height");
    obs->heightClass = intField(values[HeightClass], 0, ValueKind::Index, prefix, "height_class");
}

// A ground observation without height takes the middle of its height class,
// or a height by its diameter.
void Reader::completeHeight(ZOL3_UnderObsStruct* obs) const
{
    if (obs->height > 0.0)
        return;
    const ZOL3_HtClassStruct* found = nullptr;
    for (const ZOL3_HtClassStruct* h : obs->owner->owner->heightClasses) {
        if (h->code == obs->heightClass) {
            found = h;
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
    const SectionName header(m_keyed ? "stand_header: %d" : "Stand Header %d", {s});
    const SectionName snapshot(m_keyed ? "stand_snapshot: %d,-1" : "Stand Snapshot %d Inventory",
                               {s});
    stand->standId = textField(entry(header, "stand_id"), false);
    stand->plotSize =
        doubleField(entry(snapshot, "inventory_under_size"), 0.01, ValueKind::PlotSize, {}, "inventory_under_size");

    const int classes = count(header, "Height Class Count");
    if (classes < 0)
        return false;
    for (int h = 0; h < classes; ++h) {
        const SectionName sec = name("Height class %d %d", "height_class: %d,%d", {s, h});
        ZOL3_HtClassStruct* hc = stand->heightClasses.add();
        hc->owner = stand;
        hc->upper = doubleField(entry(sec, "height_class_max"), 0.0, ValueKind::Coefficient, {}, "height_class_max");
        hc->lower = doubleField(entry(sec, "height_class_min"), 0.0, ValueKind::Coefficient, {}, "height_class_min");
        const int code = intField(entry(sec, "height_class_code"), 0, ValueKind::Index, {}, "height_class_code");
        hc->code = code > 0 ? code : int(stand->heightClasses.size());  // its own place counted
    }

    const int clusters = count(snapshot, "Cluster Count");
    if (clusters < 0)
        return false;
    for (int c = 0; c < clusters; ++c) {
        const SectionName cluster = name("Cluster %d %d %d", "cluster: %d,%d,%d", {s, -1, c});
        const int plots =
            count(cluster, m_understory ? "Understory Plot Count" : "Ground Plot Count");
        if (plots < 0)
            return false;
        stand->plots.reserve(size_t(plots));  // bounded by the budget
        for (int p = 0; p < plots; ++p) {
            ZOL3_UnderPlotStruct* plot = NewZOL3UnderPlot(stand);
            const SectionName plotSec =
                m_understory ? SectionName("under_plot: %d,%d,%d,%d", {s, -1, c, p})
                             : name("Plot %d %d %d ground %d", "ground_plot: %d,%d,%d,%d",
                                    {s, -1, c, p});
            plot->plotId =
                textField(entry(plotSec, m_understory ? "under_id" : "ground_id"), false);
            const int observations = count(plotSec, "Observation Count");
            if (observations < 0)
                return false;
            plot->observations.reserve(size_t(observations));  // bounded by the budget
            // The observations' names differ in their last number only.
            const SectionName obsStart =
                m_understory ? SectionName("under_obs: %d,%d,%d,%d,%d,", {s, -1, c, p, 0})
                : m_keyed    ? SectionName("ground_obs: %d,%d,%d,%d,%d,", {s, -1, c, p, 0})
                             : SectionName("Observation %d %d %d ground %d ", {s, -1, c, p});
            for (int o = 0; o < observations; ++o) {
                // The reader sets every field: no defaults to look up.
                ZOL3_UnderObsStruct* obs = plot->observations.add();
                obs->owner = plot;
                readObs(obs, SectionName(obsStart, o), m_understory);
                if (!m_understory)
                    completeHeight(obs);
            }
        }
    }
    return true;
}

// The first line of the bytes, and the position after its line end (-1 at the end).
QByteArrayView firstLine(QByteArrayView bytes, qsizetype* next)
{
    const qsizetype lf = bytes.indexOf('\n');
    *next = lf < 0 ? -1 : lf + 1;
    qsizetype stop = lf < 0 ? bytes.size() : lf;
    if (lf >= 0 && stop > 0 && bytes[stop - 1] == '\r')
        --stop;
    return bytes.first(stop);
}

// The banner test on the file's bytes: its first two lines.
bool bannerAndVersion(QByteArrayView bytes, QString* version)
{
    qsizetype next = 0;
    if (bytes.isEmpty() || firstLine(bytes, &next) != kBanner.toLatin1())
        return false;
    if (version)
        *version = next < 0 || next >= bytes.size()
                       ? QString()
                       : DecodeAnsi(firstLine(bytes.sliced(next), &next));
    return true;
}

enum class What { Plants, Stands };

bool readBytes(ZOL3_FileStruct* file, QByteArrayView bytes, const QString& path,
               ReadProblemList* errors, What what)
{
    if (!file)
        return false;
    file->path.clear();
    file->version.clear();
    file->stands.clear();
    file->plants.clear();
    file->warnings.clear();
    file->entries = nullptr;
    QString version;
    if (!bannerAndVersion(bytes, &version)) {
        if (errors)
            errors->append(QStringLiteral("The file is not a ZOL-3 data file: its first line is not '%1'.")
                               .arg(kBanner),
                           path);
        return false;
    }
    file->path = path;
    file->version = version;
    const CIniIndex entries(bytes);
    file->entries = &entries;

    Reader reader(file, bytes, entries, errors);
    const bool ok = what == What::Plants ? reader.plants() : reader.stands();
    reader.finishWarnings();
    file->entries = nullptr;
    if (ok)
        return true;
    // Too large a count: the record is left empty.
    file->stands.clear();
    file->plants.clear();
    return false;
}

bool readFile(ZOL3_FileStruct* file, const QString& path, ReadProblemList* errors, What what)
{
    if (!file)
        return false;
    QByteArray bytes;
    QString why;
    if (!ReadFileBytes(path, kMaxImportFileSize, &bytes, &why)) {
        file->path.clear();
        file->version.clear();
        file->stands.clear();
        if (errors && PathIsThere(path))
            errors->append(why, path);
        return false;
    }
    return readBytes(file, bytes, path, errors, what);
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

namespace {

QString entry(const ZOL3_FileStruct* file, const QString& section, const QString& key)
{
    if (!file || !file->entries || section.isEmpty() || key.isEmpty())
        return QString();
    int lost = 0;
    const QByteArray s = EncodeAnsi(section, &lost);
    const QByteArray k = EncodeAnsi(key, &lost);
    QByteArrayView v;
    const CIniIndex& e = *file->entries;
    if (lost > 0 || !e.Value(e.Find(s), k, &v))
        return QString();
    return ParseZOL3Value(DecodeAnsi(v));
}

}  // namespace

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
    ZOL3_UnderPlotStruct* plot = stand->plots.add();
    plot->owner = stand;
    return plot;
}

ZOL3_UnderObsStruct* NewZOL3UnderObs(ZOL3_UnderPlotStruct* plot)
{
    if (!plot)
        return nullptr;
    ZOL3_UnderObsStruct* obs = plot->observations.add();
    obs->owner = plot;
    const QString none;
    obs->species = GetZOL3Text(nullptr, none, QStringLiteral("under_obs_spp"));
    obs->alive = GetZOL3Bool(nullptr, none, QStringLiteral("under_obs_alive"));
    obs->count = GetZOL3Int(nullptr, none, QStringLiteral("under_obs_count"));
    return obs;
}

void FreeZOL3File(ZOL3_FileStruct* file)
{
    delete file;
}

bool IsZOL3DataFile(const QString& path, QString* version)
{
    // Only the heading is needed: two lines of at most a few bytes each.
    QByteArray head;
    if (!ReadFileHead(path, 8192, &head))
        return false;
    QStringList lines = SplitTextLines(DecodeAnsi(head)).mid(0, 2);
    if (lines.isEmpty() || lines[0] != kBanner)
        return false;
    if (version)
        *version = lines.size() > 1 ? lines[1] : QString();
    return true;
}

bool ReadZOL3PlantSpecies(ZOL3_FileStruct* file, const QString& path, ReadProblemList* errors)
{
    return readFile(file, path, errors, What::Plants);
}

bool ReadZOL3Stands(ZOL3_FileStruct* file, const QString& path, ReadProblemList* errors)
{
    return readFile(file, path, errors, What::Stands);
}

bool ReadZOL3PlantSpeciesBytes(ZOL3_FileStruct* file, QByteArrayView bytes, const QString& path,
                               ReadProblemList* errors)
{
    return readBytes(file, bytes, path, errors, What::Plants);
}

bool ReadZOL3StandsBytes(ZOL3_FileStruct* file, QByteArrayView bytes, const QString& path,
                         ReadProblemList* errors)
{
    return readBytes(file, bytes, path, errors, What::Stands);
}
