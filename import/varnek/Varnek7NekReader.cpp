// Reading a NEK7 stand file, and the stand import built on it.

#include "model/RecordBudget.h"
#include "import/ImportProblems.h"
#include "import/varnek/Varnek7File.h"
#include "import/varnek/VarnekText.h"
#include "model/DataStructs.h"
#include "platform/IniFile.h"
#include "platform/IniIndex.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "platform/Version.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <charconv>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

int64_t Version(const char* text)
{
    return VersionToNumber(QString::fromLatin1(text));
}

QStringList SplitNames(const QString& text)
{
    QStringList pieces;
    SplitString(text, QStringLiteral(","), false, true, &pieces);
    return pieces;
}

QString Key(const char* format, int i)
{
    return QString::fromLatin1(format).arg(i);
}

// The name of a numbered section, "<prefix><i>", in buffer.
QByteArrayView SectionName(char (&buffer)[64], const char* prefix, int i)
{
    const size_t n = std::strlen(prefix);
    std::memcpy(buffer, prefix, n);
    const auto end = std::to_chars(buffer + n, buffer + sizeof buffer, i).ptr;
    return QByteArrayView(buffer, end);
}

// Calls f with the decoded text of bytes, without a heap block for short ASCII.
template <class F>
auto WithText(QByteArrayView bytes, F&& f)
{
    char16_t buffer[64];
    if (bytes.size() <= 64) {
        bool ascii = true;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            ascii = ascii && b < 0x80;
            buffer[i] = b;
        }
        if (ascii)
            return f(QStringView(buffer, bytes.size()));
    }
    return f(QStringView(DecodeAnsi(bytes)));
}

// Up to nine plain digits as a number; false for any other bytes.
bool PlainDigits(QByteArrayView v, int* n)
{
    if (v.isEmpty() || v.size() > 9)
        return false;
    int r = 0;
    for (char c : v) {
        const unsigned digit = unsigned(static_cast<unsigned char>(c)) - unsigned('0');
        if (digit > 9)
            return false;
        r = r * 10 + int(digit);
    }
    *n = r;
    return true;
}

[[gnu::noinline]] int LeadingIntOf(QByteArrayView v)
{
    return WithText(v, [](QStringView t) { return ReadLeadingInt(t); });
}

inline int IntOf(QByteArrayView v)
{
    // Up to nine plain digits, the usual value, are read on the spot.
    int n = 0;
    if (PlainDigits(v, &n))
        return n;
    return LeadingIntOf(v);
}

double RealOf(QByteArrayView v)
{
    int n = 0;
    if (PlainDigits(v, &n))
        return n;
    return WithText(v, [](QStringView t) { return ParseDoublePrefix(t); });
}

// Calls f with each piece of a row as SplitString(text, ",", true, true)
// gives it, trimmed once more: on the bytes, pieces split at commas outside
// double quotes.
template <typename F>
void ForEachPiece(QByteArrayView text, F&& f)
{
    if (text.isEmpty())
        return;
    if (!std::memchr(text.data(), '"', size_t(text.size()))) {
        // No quotes, the usual row: each comma ends a piece.
        const char* p = text.data();
        const char* const end = p + text.size();
        for (;;) {
            const char* b = p;
            while (p < end && *p != ',')
                ++p;
            const char* e = p;
            while (b < e && CIniIndex::IsSpace(*b))
                ++b;
            while (e > b && CIniIndex::IsSpace(e[-1]))
                --e;
            f(QByteArrayView(b, e - b));
            if (p == end)
                return;
            ++p;
        }
    }
    bool inQuotes = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size()) {
            if (text[i] == '"')
                inQuotes = !inQuotes;
            if (text[i] != ',' || inQuotes)
                continue;
        }
        f(CIniIndex::Trimmed(CIniIndex::Unquoted(CIniIndex::Trimmed(text.sliced(start, i - start)))));
        start = i + 1;
    }
}

// The row number of a key "<prefix><n>" as QString::arg writes n; -1 for any other key.
int RowNumber(QByteArrayView key, QByteArrayView prefix)
{
    if (prefix.isEmpty() || !key.startsWith(prefix) || key.size() == prefix.size())
        return -1;
    const QByteArrayView digits = key.sliced(prefix.size());
    if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0'))
        return -1;
    long long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n > INT_MAX ? -1 : int(n);
}

// Species by the code texts of the file: each text is looked up once. Codes
// of up to eight bytes, which a file uses over and over, are kept as numbers
// in a small table and found at once; the others are hashed.
class SpeciesCache
{
public:
    // Codes are views into text.
    SpeciesCache(const Varnek7DEF_Struct* def, QByteArrayView text)
        : m_def(def), m_text(reinterpret_cast<std::uintptr_t>(text.data())),
          m_eightBytes(text.size() >= 8 ? size_t(text.size()) - 8 : 0), m_canLoad(text.size() >= 8)
    {
    }
    Varnek7Species* Find(QByteArrayView code)
    {
        const size_t n = size_t(code.size());
        if (n == 0 || n > 8)
            return Found(code);
        std::uint64_t bytes = 0;  // the code's bytes, zeros after them
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(code.data());
        if (std::endian::native == std::endian::little && m_canLoad && at - m_text <= m_eightBytes) {
            // Eight bytes of the text at once, those after the code masked off.
            std::memcpy(&bytes, code.data(), 8);
            if (n < 8)
                bytes &= (std::uint64_t(1) << (8 * n)) - 1;
        } else {
            for (size_t i = 0; i < n; ++i)
                bytes |= std::uint64_t(static_cast<unsigned char>(code[qsizetype(i)])) << (8 * i);
        }
        // Open addressing in a table kept at most half full.
        for (size_t i = ((bytes ^ n) * 0x9E3779B97F4A7C15ull) >> 58;; i = (i + 1) % kSlots) {
            Short& slot = m_short[i];
            if (slot.size == n && slot.bytes == bytes)
                return slot.species;
            if (slot.size == 0) {
                Varnek7Species* sp = Found(code);
                if (m_used < kSlots / 2) {
                    slot = {bytes, n, sp};
                    ++m_used;
                }
                return sp;
            }
        }
    }

private:
    [[gnu::noinline]] Varnek7Species* Found(QByteArrayView code)
    {
        const std::string_view key(code.data(), size_t(code.size()));
        const auto it = m_found.find(key);
        if (it != m_found.end())
            return it->second;
        Varnek7Species* sp = CVarnek7File::FindSpecies(m_def, SpeciesKindCode, DecodeAnsi(code));
        m_found.emplace(key, sp);
        return sp;
    }
    struct Short
    {
        std::uint64_t bytes = 0;
        size_t size = 0;  // 0: a free slot
        Varnek7Species* species = nullptr;
    };
    static constexpr size_t kSlots = 64;
    const Varnek7DEF_Struct* m_def;
    std::uintptr_t m_text;
    size_t m_eightBytes;  // the last offset with eight bytes of text from it (unsigned: none before the text)
    bool m_canLoad;
    Short m_short[kSlots];
    size_t m_used = 0;
    std::unordered_map<std::string_view, Varnek7Species*> m_found;  // keys view the file
};

// One section's keys, read in one pass over its lines; keys "<rows><n>"
// (the section's numbered rows) are kept apart. One reader reads section
// after section of a kind, keeping its room.
struct Reader
{
    Reader(const CIniIndex& index, SpeciesCache& species, const char* rows = nullptr)
        : index(index), species(species), rowPrefix(rows)
    {
        // Room for a usual section at once, not grown a row at a time.
        keys.reserve(16);
        if (!rowPrefix.isEmpty())
            numbered.resize(64);
    }
    // Reads the section of the name (ASCII).
    Reader(const CIniIndex& index, SpeciesCache& species, QByteArrayView name, const char* rows)
        : Reader(index, species, rows)
    {
        Load(name);
    }

    void Load(QByteArrayView name)
    {
        section.assign(name.data(), size_t(name.size()));
        keys.clear();
        rowCount = 0;
        index.ForEachLine(index.Find(name), [&](QByteArrayView text) {
            QByteArrayView value;
            int n = PlainRow(text, &value);
            if (n >= 0) {
                AddRow(n, value);
                return;
            }
            const IniLine<QByteArrayView> line = ClassifyIniLine(text);
            if (line.kind != IniLine<QByteArrayView>::Key || line.name.isEmpty())
                return;
            n = RowNumber(line.name, rowPrefix);
            if (n >= 0)
                AddRow(n, line.value);
            else
                keys.push_back({line.name, line.value});
        });
    }

    // The number of a row line written plainly, "<rows><n>=<value>", and its
    // value trimmed, as ClassifyIniLine and RowNumber read it; -1 for any other line.
    int PlainRow(QByteArrayView text, QByteArrayView* value) const
    {
        const qsizetype p = rowPrefix.size();
        if (p == 0 || text.size() <= p || !SamePrefix(text, p))
            return -1;
        const char* const digits = text.data() + p;
        const char* const end = text.data() + text.size();
        const char* d = digits;
        int n = 0;
        // Up to nine digits, no leading 0: within the int range.
        while (d < end && *d >= '0' && *d <= '9' && d - digits < 9)
            n = n * 10 + (*d++ - '0');
        if (d == digits || d == end || *d != '=' || (d - digits > 1 && *digits == '0'))
            return -1;
        *value = CIniIndex::Trimmed(QByteArrayView(d + 1, end));
        return n;
    }

    // The value as CIniFile::GetString(section, key, true) gives it; null when missing.
    QByteArrayView Raw(QByteArrayView key) const
    {
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            if (SameBytes(it->first, key))
                return CIniIndex::Unquoted(it->second);
        return QByteArrayView();
    }
    bool Has(QByteArrayView key) const
    {
        for (const auto& k : keys)
            if (SameBytes(k.first, key))
                return true;
        return false;
    }
    QString Text(const char* key) const
    {
        const QByteArrayView v = Raw(key);
        return v.isEmpty() && !Has(key) ? QString() : DecodeAnsi(v);
    }
    int Int(const char* key) const { return IntOf(Raw(key)); }
    double Real(const char* key) const { return RealOf(Raw(key)); }
    double Real(const QString& key) const { return Real(key.toLatin1().constData()); }
    // "TRUE" in any case of a-z; no byte outside ASCII decodes to one of its letters.
    bool Bool(const char* key) const
    {
        const QByteArrayView v = Raw(key);
        if (v.size() != 4)
            return false;
        for (int i = 0; i < 4; ++i)
            if ((v[i] & ~0x20) != "TRUE"[i])
                return false;
        return true;
    }
    Varnek7Species* Species(QByteArrayView code) const { return species.Find(code); }
    Varnek7Species* SpeciesOf(const char* key) const { return Species(Raw(key)); }
    Varnek7Species* SpeciesOf(const QString& key) const
    {
        return SpeciesOf(key.toLatin1().constData());
    }
    // The known species of a comma-separated list of codes. A repeat is
    // left out at once (the repair would drop it), so the list stays short.
    void SpeciesList(const char* key, std::vector<Varnek7Species*>* out) const
    {
        ForEachPiece(Raw(key), [&](QByteArrayView code) {
            Varnek7Species* sp = Species(code);
            if (sp && std::find(out->begin(), out->end(), sp) == out->end())
                out->push_back(sp);
        });
    }
    // The values of rows 0 to count - 1 (null when missing); a later line wins.
    const std::vector<QByteArrayView>& Rows(int count) const
    {
        rows.assign(size_t(std::max(count, 0)), QByteArrayView());
        for (const auto& [n, value] : Numbered())
            if (n < count)
                rows[size_t(n)] = CIniIndex::Unquoted(value);
        return rows;
    }
    // Calls f with the values of rows 0 to count - 1 as Rows gives them.
    template <class F>
    void ForEachRow(int count, F&& f) const
    {
        const size_t n = size_t(std::max(count, 0));
        size_t i = 0;
        while (i < rowCount && numbered[i].first == int(i))
            ++i;
        if (i < rowCount) {  // rows out of order or repeated
            for (QByteArrayView line : Rows(count))
                f(line);
            return;
        }
        for (i = 0; i < n; ++i)
            f(i < rowCount ? CIniIndex::Unquoted(numbered[i].second) : QByteArrayView());
    }
    QString Section() const { return QString::fromLatin1(section); }

    // Whether text starts with the row prefix, of size p; text is longer.
    bool SamePrefix(QByteArrayView text, qsizetype p) const
    {
        qsizetype i = 0;
        if (p >= 4) {  // the first four bytes at once
            std::uint32_t a, b;
            std::memcpy(&a, text.data(), 4);
            std::memcpy(&b, rowPrefix.data(), 4);
            if (a != b)
                return false;
            i = 4;
        }
        for (; i < p; ++i)
            if (text[i] != rowPrefix[i])
                return false;
        return true;
    }

    const CIniIndex& index;
    SpeciesCache& species;
    std::string section;
    QByteArrayView rowPrefix;
    std::vector<std::pair<QByteArrayView, QByteArrayView>> keys;
    // The numbered rows are the first rowCount of numbered, which only grows:
    // a row is added without a call.
    void AddRow(int n, QByteArrayView value)
    {
        if (rowCount == numbered.size())
            numbered.resize(std::max<size_t>(64, 2 * rowCount));
        numbered[rowCount++] = {n, value};
    }
    std::span<const std::pair<int, QByteArrayView>> Numbered() const { return {numbered.data(), rowCount}; }
    std::vector<std::pair<int, QByteArrayView>> numbered;
    size_t rowCount = 0;
    mutable std::vector<QByteArrayView> rows;
};

// The columns of a row list, named once: each name's field, -1 for none.
std::vector<int> Columns(const QStringList& names, std::initializer_list<const char*> fields)
{
    std::vector<int> columns;
    for (const QString& name : names) {
        const QString n = name.trimmed();
        int field = -1, i = 0;
        for (const char* f : fields) {
            if (n == QLatin1StringView(f))
                field = i;
            ++i;
        }
        columns.push_back(field);
    }
    return columns;
}

// Calls apply(field, value) for each position the columns and the row's
// pieces share whose value is not empty.
template <typename Apply>
struct ValueAt
{
    Apply& apply;
    const int* fields;  // by value, not through the vector: kept in registers
    size_t count;
    size_t k = 0;
    [[gnu::always_inline]] void operator()(QByteArrayView value)
    {
        if (k < count && !value.isEmpty())
            apply(fields[k], value);
        ++k;
    }
};

template <typename Apply>
void ForEachValue(const std::vector<int>& columns, QByteArrayView line, Apply apply)
{
    ForEachPiece(line, ValueAt<Apply>{apply, columns.data(), columns.size()});
}

void FillTree(const Reader& r, const std::vector<int>& columns, QByteArrayView line,
              Varnek7NEK_Tree_Struct* t)
{
    ForEachValue(columns, line, [&](int field, QByteArrayView value) {
        switch (field) {
        case 0: t->Number = IntOf(value); break;
        case 1: t->Species = r.Species(value); break;
        case 2: t->Dbh = RealOf(value); break;
        case 3: t->Quality = IntOf(value); break;
        case 4: t->Count = RealOf(value); break;
        case 5: t->Height = RealOf(value); break;
        case 6: t->Grade = IntOf(value); break;
        case 7: t->Defect = IntOf(value); break;
        case 8: t->Crown = IntOf(value); break;
        default: break;
        }
    });
}
const auto kTreeFields = {"number", "species", "dbh",   "quality", "count",
                          "height", "grade",   "defect", "crown"};

void FillAltData(const Reader& r, const std::vector<int>& columns, QByteArrayView line,
                 Varnek7NEK_AltOverData_Struct* a)
{
    ForEachValue(columns, line, [&](int field, QByteArrayView value) {
        switch (field) {
        case 0: a->Species = r.Species(value); break;
        case 1: a->SapsSPA = RealOf(value); break;
        case 2: a->PoleSPA = RealOf(value); break;
        case 3: a->SmSawSPA = RealOf(value); break;
        case 4: a->MdSawSPA = RealOf(value); break;
        case 5: a->LgSawSPA = RealOf(value); break;
        default: break;
        }
    });
}
const auto kAltFields = {"species", "sapsSPA", "poleSPA", "smSawSPA", "mdSawSPA", "lgSawSPA"};

// The place of an observation row in warnings.
struct ObsPlace
{
    int plot;  // the plot's number as the file gives it
    int row;   // 0-based
};

// A value of an observation that is not a plain number, as the one
// conversion reads it; a warning when it is not plain.
[[gnu::noinline]] int EnteredValue(ValueKind kind, QByteArrayView value, const char* column,
                                   ValueWarnings* warnings, ObsPlace at)
{
    CellValue v = ReadBytesAsWritten(kind, value);
    if (kind == ValueKind::Count)
        v.number = std::max(v.number, 0.0);  // as the row's repair makes it
    if (!v.Plain() && warnings)
        warnings->Add(QStringLiteral("Understory plot %1, observation %2: ").arg(at.plot).arg(at.row + 1),
                      QString::fromLatin1(column), kind, v);
    return v.Int();
}

void FillObservation(const Reader& r, const std::vector<int>& columns, QByteArrayView line,
                     bool raiseEstComp, Varnek7NEK_UnderObs_Struct* o, ValueWarnings* warnings, ObsPlace at)
{
    // The values the stand import takes go through the one conversion, read as written.
    const auto entered = [&](ValueKind kind, QByteArrayView value, const char* column) __attribute__((always_inline)) {
        double plain = 0;
        if (ReadPlainBytesNumber(kind, value, &plain))
            return int(plain);  // plain: a count is 0 or more
        return EnteredValue(kind, value, column, warnings, at);
    };
    ForEachValue(columns, line, [&](int field, QByteArrayView value) __attribute__((always_inline)) {
        switch (field) {
        case 0: o->Number = IntOf(value); break;
        case 1: o->Species = r.Species(value); break;
        case 2: o->Count = entered(ValueKind::Count, value, "count"); break;
        case 3: o->HeightClass = entered(ValueKind::Index, value, "height"); break;
        case 4: o->EstComp = IntOf(value); break;
        default: break;
        }
        // Files before 7.0.4 counted these codes from 0 in the classes 2 and 4.
        if (raiseEstComp && (o->HeightClass == 2 || o->HeightClass == 4) && o->EstComp < INT_MAX)
            ++o->EstComp;
    });
}
const auto kObsFields = {"number", "species", "count", "height", "estcomp"};

void FillSizeClass(const Reader& r, const std::vector<int>& columns, QByteArrayView line,
                   bool oldFlags, Varnek7NEK_UnderSzCls_Struct* s)
{
    ForEachValue(columns, line, [&](int field, QByteArrayView value) {
        switch (field) {
        case 0: s->Number = IntOf(value); break;
        case 1: s->Species = r.Species(value); break;
        case 2: s->PoleSap = value == "TRUE"; break;
        case 3: s->Tall = value == "TRUE"; break;
        case 4: s->Seed5 = IntOf(value); break;
        case 5: s->Seed35 = IntOf(value); break;
        case 6: s->Seed13 = IntOf(value); break;
        case 7: s->Seed1 = IntOf(value); break;
        default: break;
        }
        // Files before 7.0.12 marked pole-size saplings under these names.
        if (oldFlags && (field == 8 || field == 9) && value == "TRUE")
            s->PoleSap = true;
    });
}
const auto kSizeClassFields = {"number", "species", "pole-sap", "tall",  "seed5",
                               "seed35", "seed13",  "seed1",    "resid", "sap"};

void ReadCategoryCounts(const Reader& r, Varnek7NEK_UnderPlot_Struct* p)
{
    p->BlackCherry = r.Int("Black cherry");
    p->YellowPoplar = r.Int("Yellow Poplar");
    p->Conifer = r.Int("Conifer");
    p->NewOak = r.Int("New Oak");
    p->CompetitiveOak = r.Int("Competitive Oak");
    p->EstablishedOak = r.Int("Established Oak");
    p->OtherDesirables = r.Int("Other Desirables");
    p->Undesirables = r.Int("Undesirables");
    p->Birch = r.Int("Birch");
}

void ReadCoverAndSpecies(const Reader& r, Varnek7NEK_UnderPlot_Struct* p)
{
    p->Grapevines = r.Int("Grapevines");
    p->LowWoody = r.Real("Low woody");
    p->Fern = r.Real("Fern");
    p->Grass = r.Real("Grass");
    p->Duff = r.Bool("duff");
    p->Rocky = r.Bool("rocky");
    p->Wet = r.Bool("wet");
    p->ResidualSpecies = r.SpeciesOf("Residual spp");
    p->SaplingSpecies = r.SpeciesOf("Sapling spp");
    p->TallWoodySpecies = r.SpeciesOf("Tall woody spp");
    p->LowWoodySpecies = r.SpeciesOf("Low woody spp");
}

void ReadSizeClassPlotKeys(const Reader& r, Varnek7NEK_UnderPlot_Struct* p)
{
    p->RhizFern = r.Real("Rhiz. fern");
    p->BunchFern = r.Real("Bunch fern");
    p->Grass = r.Real("Grass");
    for (int i = 0; i < 3; ++i) {
        p->DecCover[i] = r.Real(Key("Dec cover %1", i + 1));
        p->EvrCover[i] = r.Real(Key("Evr cover %1", i + 1));
    }
    for (int i = 0; i < 3; ++i) {
        p->DecSpecies[i] = r.SpeciesOf(Key("Dec spp %1", i + 1));
        p->EvrSpecies[i] = r.SpeciesOf(Key("Evr spp %1", i + 1));
    }
    p->Grapevines = r.Int("Grapevines");
    p->DeerImpact = r.Int("Deer impact");
    p->SiteClass = r.Int("Site class");
    p->SiteIndex = r.Int("Site index");
    p->SiteSpecies = r.SpeciesOf("Site species");
}

// Takes a count read from key of section from the budget; the error at the
// count's line when the file cannot hold that many rows, else none.
ReadProblem TakeCount(RecordBudget& budget, const Reader& r, const char* key, int count)
{
    if (budget.Take(count))
        return ReadProblem();
    return {QString(), r.index.LineOf(r.Raw(key)),
            RecordBudget::TooLargeText(QString::fromLatin1(key),
                                       QStringLiteral("section '") + r.Section() + u'\'',
                                       LeadingIntText(r.Raw(key)))};
}

// Called with each understory plot once it is read, checked and summarized.
using PlotRead = std::function<void(Varnek7NEK_UnderPlot_Struct*)>;

// Reads everything after the header check; the error when a count asks for
// more rows than the file can hold, else none.
ReadProblem ReadBody(QByteArrayView text, const CIniIndex& ini, Varnek7NEK_Struct* nek, const QString& path,
                     RecordBudget& budget, const PlotRead& plotRead, ValueWarnings* warnings)
{
    SpeciesCache species(nek->Def, text);
    const Reader h(ini, species, "Header", nullptr);
    nek->FilePath = path;
    nek->Version = h.Text("Version");
    const int64_t version = VersionToNumber(nek->Version);
    nek->OwnerAgency = h.Text("Owner Agency");
    nek->ForestProperty = h.Text("Forest Property");
    nek->CountyDistrict = h.Text("County District");
    nek->CompartmentUnit = h.Text("Compartment Unit");
    nek->Stand = h.Text("Stand");
    nek->Remarks = h.Text("Remarks").replace(QChar(1), u'\n');
    nek->DbhSizeClasses = h.Int("DBH Size Classes");
    nek->TallyMonth = h.Int("Tally Month");
    nek->TallyYear = h.Int("Tally Year");
    nek->OverCruiseType = h.Int("Overstory Cruise Type");
    nek->OverPlotSize = h.Real("Overstory Plot Size");
    nek->UnderCruiseType = h.Int("Understory Cruise Type");
    nek->UnderPlotSize = h.Int("Understory Plot Size");
    nek->HeightClassSystem = h.Int("Height Class System");
    nek->StandAcres = h.Real("Stand Acres");
    nek->StandAge = h.Int("Stand Age");
    nek->SiteClass = h.Int("Site Class");
    nek->SiteSpecies = h.SpeciesOf("Site Species");
    nek->SiteIndex = h.Int("Site Index");
    nek->HtAdj = h.Real("Ht Adj");
    nek->Elevation = h.Real("Elevation");
    nek->Aspect = h.Real("Aspect");
    nek->Slope = h.Real("Slope");
    nek->TopoPosition = h.Int("Topo Position");
    nek->Operability = h.Int("Operability");
    nek->Access = h.Int("Access");
    nek->TemporaryPond = h.Bool("Temporary Pond");
    nek->PermanentPond = h.Bool("Permanent Pond");
    nek->Seep = h.Bool("Seep");
    nek->Stream = h.Bool("Stream");
    nek->DeadCavity = h.Bool("Dead Cavity");
    nek->LiveCavity = h.Bool("Live Cavity");
    nek->LooseSoil = h.Bool("Loose Soil");
    nek->RockCover = h.Bool("Rock Cover");
    nek->Litter = h.Bool("Litter");
    nek->GroundCover = h.Real("Ground Cover");
    nek->ShrubCover = h.Real("Shrub Cover");
    nek->DeerImpact = h.Int("Deer Impact");
    nek->PrimaryObj = h.Int("Primary Obj");
    nek->SecondaryObj = h.Int("Secondary Obj");
    nek->MgmtGoal = h.Int("Mgmt Goal");
    nek->FutureForestType = h.Int("Future Forest Type");
    nek->UnevenType = h.Int("Uneven type");

    if (nek->Stand.isEmpty())
        nek->Stand = VarnekText::FileTitle(path);
    switch (nek->OverCruiseType) {
    case 1:
    case 3:
    case 7: nek->OverCruiseType = 2; break;
    case 4:
    case 6:
    case 8: nek->OverCruiseType = 5; break;
    default: break;
    }
    if (nek->UnderCruiseType == 0 || nek->UnderCruiseType == 1)
        nek->UnderCruiseType = 2;
    if (version == Version("7.0.10")) {
        int& f = nek->FutureForestType;
        if (f >= 2 && f <= 6)
            ++f;
        else if (f == 7)
            f = 2;
    }
    if (version < Version("7.0.5"))
        nek->HeightClassSystem = 2;

    nek->OverPlots.clear();
    const int overCount = h.Int("Overstory plot count");
    ReadProblem error = TakeCount(budget, h, "Overstory plot count", overCount);
    if (!error.text.isEmpty())
        return error;
    char name[64];
    Reader over(ini, species, "Tree ");
    for (int i = 0; i < overCount; ++i) {
        Varnek7NEK_OverPlot_Struct* plot = CVarnek7File::NewOverPlot(nek);
        over.Load(SectionName(name, "Overstory plot ", i));
        const Reader& r = over;
        plot->Number = r.Int("Plot No");
        QString variables = r.Text("Tree variables");
        if (version < Version("7.0.3"))
            variables.replace(QStringLiteral("htct,"), QStringLiteral("count, height, "));
        const std::vector<int> columns = Columns(SplitNames(variables), kTreeFields);
        const int trees = r.Int("Tree count");
        if (!(error = TakeCount(budget, r, "Tree count", trees)).text.isEmpty())
            return error;
        for (QByteArrayView line : r.Rows(trees))
            FillTree(r, columns, line, CVarnek7File::NewTree(plot));
        CVarnek7File::ValidateOverPlot(plot);
    }
    if (nek->OverPlots.empty()) {
        const Reader r(ini, species, "Overstory alternate data", "Data ");
        const std::vector<int> columns = Columns(SplitNames(r.Text("variables")), kAltFields);
        const int rows = r.Int("count");
        if (!(error = TakeCount(budget, r, "count", rows)).text.isEmpty())
            return error;
        for (QByteArrayView line : r.Rows(rows))
            FillAltData(r, columns, line, CVarnek7File::NewAltOverData(nek));
    }

    nek->UnderPlots.clear();
    const int type = nek->UnderCruiseType;
    const int underCount = type >= 2 && type <= 4 ? h.Int("Understory plot count") : 0;
    if (!(error = TakeCount(budget, h, "Understory plot count", underCount)).text.isEmpty())
        return error;
    const bool raiseEstComp = version < Version("7.0.4");
    const bool oldFlags = version < Version("7.0.12");
    // Plots nearly always name the same columns: the last list is kept.
    QByteArray lastVariables;
    std::vector<int> lastColumns;
    Reader u(ini, species, "Obs ");
    for (int i = 0; i < underCount; ++i) {
        Varnek7NEK_UnderPlot_Struct* plot = CVarnek7File::NewUnderPlot(nek);
        u.Load(SectionName(name, "Understory plot ", i));
        const Reader& r = u;
        plot->Number = r.Int("Plot No");
        if (type == 2) {
            ReadCategoryCounts(r, plot);
            ReadCoverAndSpecies(r, plot);
            r.SpeciesList("NNS species", &plot->NnsSpecies);
        } else if (type == 3) {
            ReadCoverAndSpecies(r, plot);
        } else {
            ReadSizeClassPlotKeys(r, plot);
        }
        if (type != 2) {
            const QByteArrayView variables = r.Raw("Obs variables");
            if (i == 0 || variables != lastVariables) {
                lastColumns = Columns(SplitNames(r.Text("Obs variables")), type == 3 ? kObsFields : kSizeClassFields);
                lastVariables = variables.toByteArray();
            }
            const std::vector<int>& columns = lastColumns;
            const int rows = r.Int("Obs count");
            if (!(error = TakeCount(budget, r, "Obs count", rows)).text.isEmpty())
                return error;
            if (type == 3) {
                // The rows made at once, then filled one by one.
                const size_t first = plot->Observations.size();
                CVarnek7File::NewUnderObsRows(plot, size_t(std::max(rows, 0)));
                int row = 0;
                r.ForEachRow(rows, [&](QByteArrayView line) {
                    FillObservation(r, columns, line, raiseEstComp, plot->Observations[first + size_t(row)].get(),
                                    warnings, {plot->Number, row});
                    ++row;
                });
            } else {
                plot->SizeClasses.reserve(size_t(std::max(rows, 0)));
                r.ForEachRow(rows, [&](QByteArrayView line) {
                    FillSizeClass(r, columns, line, oldFlags, CVarnek7File::NewUnderSzCls(plot));
                });
            }
        }
        if (type == 4)
            r.SpeciesList("NNS species", &plot->NnsSpecies);
        else
            CVarnek7File::ValidateUnderPlot(plot);
        CVarnek7File::SummarizeUnderPlot(plot);
        if (plotRead)
            plotRead(plot);
    }

    nek->NnisOffPlot.clear();
    nek->NnisNearStand.clear();
    h.SpeciesList("NNIS off plot", &nek->NnisOffPlot);
    h.SpeciesList("NNIS near stand", &nek->NnisNearStand);
    return ReadProblem();
}

// ReadNekFileProblems, calling plotRead with each understory plot of a NEK7
// file as soon as it is read (the old format's plots are not passed).
bool ReadNek(Varnek7NEK_Struct* nek, ReadProblemList* messages, const QString& given, const PlotRead& plotRead,
             ReadProblemList* warnings = nullptr)
{
    if (!nek)
        return false;
    const QString path = given.isEmpty() ? CVarnek7File::ChooseNekFile(QString(), true) : given;
    if (path.isEmpty())
        return false;
    if (VarnekText::EndsWithNoCase(path, QStringLiteral(".NEK"))) {
        QStringList old;
        const bool ok = CVarnek7File::ImportOldNek(nek, &old, path);
        if (messages)
            for (const QString& m : old)
                messages->append(m, path);
        return ok;
    }

    ReadProblem error;
    QByteArray bytes;
    QString why;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        error.text = QStringLiteral("Could not open file for import, does it exist?");
    else if (!ReadFileBytes(path, kMaxImportFileSize, &bytes, &why))
        error.text = CannotReadText(QStringLiteral("The file could not be opened"), path, why);
    const CIniIndex ini(bytes);
    if (error.text.isEmpty()) {
        QByteArrayView type;
        if (!ini.Value(ini.Find("Header"), "File type", &type) || type != "VARNEK NEK7")
            error.text = QStringLiteral("The file is not recognized as a VARNEK NEK7 file");
    }
    if (error.text.isEmpty()) {
        // The line feeds and one: the index counts no line after a last line feed.
        const bool lastLineEnded = bytes.isEmpty() || bytes.back() == '\n';
        RecordBudget budget = RecordBudget::ForLines(ini.LineCount() + (lastLineEnded ? 1 : 0));
        ValueWarnings found(warnings);
        error = ReadBody(bytes, ini, nek, path, budget, plotRead, &found);
        found.Finish();
        // A read that ends well checked each plot but those of size classes.
        CVarnek7File::ValidateNek(nek, error.text.isEmpty() && nek->UnderCruiseType != 4);
    }
    if (!error.text.isEmpty()) {
        if (messages) {
            error.file = path;
            messages->append(error);
        }
        return false;
    }
    return true;
}

// One observation as the stand import takes it.
struct ImportedObs
{
    TAVRO3_SpeciesStruct* species;
    int count;
    int heightClass;
};

}  // namespace

bool CVarnek7File::ReadNekFile(Varnek7NEK_Struct* nek, QStringList* messages, const QString& given)
{
    ReadProblemList found;
    const bool ok = ReadNekFileProblems(nek, &found, given);
    if (messages)
        messages->append(found.texts());
    return ok;
}

bool CVarnek7File::ReadNekFileProblems(Varnek7NEK_Struct* nek, ReadProblemList* messages,
                                       const QString& given)
{
    return ReadNek(nek, messages, given, PlotRead());
}

VarnekReadResult CVarnek7File::ImportNek7Stand(const QString& path, CTAVRO3DataStructs* data)
{
    VarnekReadResult result;
    if (!data)
        return result;
    // Each species of the file is looked up once by its code.
    QHash<const Varnek7Species*, TAVRO3_SpeciesStruct*> found;
    const Varnek7Species* lastAsked = nullptr;
    TAVRO3_SpeciesStruct* lastFound = nullptr;
    auto speciesOf = [&](const Varnek7Species* s) -> TAVRO3_SpeciesStruct* {
        if (!s || s == lastAsked)
            return s ? lastFound : nullptr;
        auto it = found.constFind(s);
        if (it == found.constEnd())
            it = found.insert(s, CTAVRO3DataStructs::FindSpecies(data, s->Code));
        lastAsked = s;
        lastFound = *it;
        return lastFound;
    };
    // Each plot's observations are kept in short form as soon as the plot is
    // read, and the file's own rows freed: the file, its rows and the
    // stand's rows are never held whole at the same time.
    std::vector<std::vector<ImportedObs>> plots;
    auto keep = [&](Varnek7NEK_UnderPlot_Struct* under) {
        std::vector<ImportedObs>& kept = plots.emplace_back();
        kept.reserve(under->Observations.size());
        for (const auto& o : under->Observations)
            if (TAVRO3_SpeciesStruct* species = speciesOf(o->Species))
                kept.push_back({species, o->Count, o->HeightClass});
        if (kept.size() < kept.capacity())
            kept.shrink_to_fit();
        under->Observations.clear();
        under->Observations.shrink_to_fit();
    };
    Varnek7NEK_Struct* nek = CreateNek();
    // Messages of a read that succeeds are the old-format reader's warnings,
    // not errors: the cruise type decides below.
    ReadProblemList messages;
    if (!ReadNek(nek, &messages, path, keep, &result.warnings)) {
        result.warnings.clear();
        result.errors = messages;
        FreeNek(nek);
        return result;
    }
    if (nek->UnderCruiseType != 3) {
        result.refusal = QStringLiteral(
                "Can not import data from understory plots containing weighted counts.  You must "
                "have 'Detailed counts' as the understory cruise type.");
        FreeNek(nek);
        return result;
    }
    // The old format's plots come whole.
    if (plots.size() != nek->UnderPlots.size()) {
        plots.clear();
        for (const auto& under : nek->UnderPlots)
            keep(under.get());
    }
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data);
    stand->name = nek->Stand;
    stand->plotSize = nek->UnderPlotSize == 2 ? 0.001 : 0.002596;
    // The file's tally month and year (the first of the month); a file
    // without a month keeps the day of the import.
    if (nek->TallyMonth >= 1 && nek->TallyMonth <= 12)
        stand->tallyDate = QString::asprintf("%02d/01/%04d", nek->TallyMonth, nek->TallyYear);
    const int system = nek->HeightClassSystem;
    FreeNek(nek);
    stand->plots.reserve(plots.size());
    for (std::vector<ImportedObs>& kept : plots) {
        TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
        plot->observations.reserve(kept.size());
        for (const ImportedObs& o : kept) {
            TAVRO3_ObsStruct* row = CTAVRO3DataStructs::NewObservation(plot);
            row->species = o.species;
            const int h = o.heightClass;
            int* count = nullptr;
            if (system == 1)
                count = h == 1 || h == 2 ? &row->smSeed : h == 4 ? &row->mdSeed
                                                         : h == 8 ? &row->lgSeed : nullptr;
            else if (system == 2)
                count = h >= 1 && h <= 4 ? &row->smSeed : h == 5 ? &row->mdSeed
                                                        : h == 6 || h == 7 ? &row->lgSeed : nullptr;
            if (count)
                *count = o.count;
        }
        // The short rows go as the stand's come.
        std::vector<ImportedObs>().swap(kept);
    }
    result.read = true;
    return result;
}
