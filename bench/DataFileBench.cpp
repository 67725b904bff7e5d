// Document file: writing and reading a generated document of N stands x 10
// plots x 20 tally rows (and 50 knowledgebases), against a plain buffered
// read of the same bytes, a one-pass reader that builds the same records with
// std::from_chars, and a writer that copies the same bytes straight into one
// buffer (numbers by std::to_chars, no container's insert on the way) and
// saves it the same way.

#include "model/DataFile.h"
#include "model/DataStructs.h"
#include "model/RowFields.h"
#include "platform/TextFile.h"
#include "platform/Version.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

using D = CTAVRO3DataStructs;

// Releases a document through D::Delete, the counterpart of D::Create, so a Data handle frees it
// on every way out of a scope.
struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { D::Delete(d); }
};
using Data = std::unique_ptr<CTAVRO3DataStructs, DataDeleter>;

// Builds the document from a fixed seed, so the same stand count gives the same draws in every run
// and two benchmarks of one size work on equal content. The knowledgebases have to come first,
// because each stand is then pointed at one of them.
Data generate(int stands)
{
    Data d(D::Create());
    std::mt19937 rng(12345);
    // Gives a value from 0 to n - 1, so pick(9) yields 0 to 8. n must be above zero, since it is
    // the divisor of the remainder.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // Draws from the species list that D::Create supplies; the list must not be empty, or pick
    // would divide by zero.
    auto species = [&]() { return d->speciesList[size_t(pick(int(d->speciesList.size())))].get(); };
    for (int k = 0; k < 50; ++k) {
        TAVRO3_KnowledgebaseStruct* kb = D::NewKnowledgebase(d.get());
        kb->description = QStringLiteral("Generated knowledgebase\nfor the benchmark");
        for (int j = 0; j < 30; ++j) {
            TAVRO3_KbSpeciesStruct* r = D::NewKbSpecies(kb, species());
            r->smSeedRank = pick(9);
            r->mdSeedRank = pick(9);
            r->lgSeedRank = pick(9);
            r->stumpRank = pick(9);
            // The double divisor keeps the fraction: a draw of 37 becomes 0.37, where an integer
            // division would give 0.
            r->stumpProb = pick(100) / 100.0;
            r->stumpB0 = -2.5;
            r->stumpB1 = 0.125;
            r->seedCount = pick(50);
            r->seedRank = pick(9);
            r->seedProb = pick(100) / 100.0;
        }
    }
    for (int i = 0; i < stands; ++i) {
        TAVRO3_StandStruct* st = D::NewStand(d.get());
        st->description = QStringLiteral("Generated stand");
        // The 50 here relies on the 50 knowledgebases made above; if that loop is shortened, this
        // bound has to shrink with it or the index runs past the list.
        st->knowledgebase = d->knowledgebases[size_t(pick(50))].get();
        for (int t = 0; t < 5; ++t)
            D::GetTreatment(st, species())->smSeed = pick(100) / 100.0;
        D::SetStandSpecies(species(), st, true);
        for (int p = 0; p < 10; ++p) {
            TAVRO3_PlotStruct* plot = D::NewPlot(st);
            for (int o = 0; o < 20; ++o) {
                TAVRO3_ObsStruct* obs = D::NewObservation(plot);
                obs->species = species();
                obs->smSeed = pick(40);
                obs->mdSeed = pick(10);
                obs->lgSeed = pick(5);
                // Draws the number of diameters once, 0 to 3, so some rows keep an empty list.
                // Each diameter runs from 2.0 to 21.9 in tenths; a draw of 45 gives 6.5.
                for (int s = pick(4); s > 0; --s)
                    obs->dbhList.push_back(2 + pick(200) / 10.0);
            }
        }
    }
    return d;
}

// One generated file per size, written once.
const QString& fileFor(int stands)
{
    // Both statics last until the program ends, when the directory removes itself with its files.
    // Callers hold the returned path by reference, which stays good as more sizes are added
    // because a std::map does not move its entries.
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    auto it = files.find(stands);
    if (it == files.end()) {
        const QString path = dir.filePath(QStringLiteral("bench%1.tavro3").arg(stands));
        // The document lives only inside this block, so it is freed again before the path is
        // returned and does not weigh on the heap during the reads.
        Data d = generate(stands);
        D::WriteDataFile(d.get(), path);
        it = files.emplace(stands, path).first;
    }
    return it->second;
}

long long fileSize(const QString& path)
{
    return QFileInfo(path).size();
}

// The document is generated outside the loop, so only the writing is timed. Every iteration saves
// to the same path, which means that all but the first replace an existing file.
void BM_WriteDataFile(benchmark::State& state)
{
    const int stands = int(state.range(0));
    Data d = generate(stands);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("write.tavro3"));
    for (auto _ : state)
        benchmark::DoNotOptimize(D::WriteDataFile(d.get(), path));
    // The size can be asked only after the loop, once the file has been written.
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

// Creating the empty document and freeing the filled one at the end of each iteration are part of
// the measured time. BM_BaselineRead does the same, which keeps the two comparable.
void BM_ReadDataFile(benchmark::State& state)
{
    const QString& path = fileFor(int(state.range(0)));
    for (auto _ : state) {
        Data d(D::Create());
        benchmark::DoNotOptimize(D::ReadDataFile(d.get(), path));
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

// The same bytes read with a plain buffered read, for comparison.
void BM_PlainRead(benchmark::State& state)
{
    const QString& path = fileFor(int(state.range(0)));
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        // Binary mode keeps line ends untranslated, so the bytes counted match the file's size.
        // The temporary byte array holding the path lives until the full expression ends, long
        // enough for fopen.
        std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "rb");
        size_t total = 0, n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
            total += n;
        std::fclose(f);
        // Keeps the compiler from dropping the sum as an unused result.
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}


// ---------------------------------------------------------------- baselines

// The whole file in one buffer.
std::string slurp(const QString& path)
{
    std::string bytes;
    std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "rb");
    char buffer[1 << 16];
    size_t n = 0;
    // Only the n bytes just read are appended, so a short last block adds no stale bytes from the
    // one before. A return of 0 ends the loop.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// Strips spaces and tabs only, and returns a view into the caller's bytes, which must outlive it.
// A piece that is all blanks becomes empty.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Removes one enclosing pair of quotes and leaves inner ones alone. The length test matters for a
// lone quote, which is its own first and last character and would otherwise make the length wrap
// below zero.
std::string_view unquote(std::string_view s)
{
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        return s.substr(1, s.size() - 2);
    return s;
}

// Calls f with each piece of s between the delimiter, trimmed.
template <class F>
void eachPiece(std::string_view s, char delimiter, F&& f)
{
    // Empty pieces are passed on too: "a,,b" gives a, an empty piece and b, "ACRU," gives ACRU and
    // an empty piece, and an empty text still gives one call. Callers that count columns depend on
    // this.
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(delimiter, start);
        f(trim(s.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos)
            return;
        start = end + 1;
    }
}

// Turns a heading's list of column names into row members in the same order, so that piece c of a
// row belongs to columns[c]. This lets fillRow avoid comparing names for every row.
template <class Row>
std::vector<RowMember<Row>> baselineColumns(const RowTable<Row>& table, std::string_view list)
{
    std::vector<RowMember<Row>> columns;
    eachPiece(list, ',', [&](std::string_view name) {
        // A name the table lacks still pushes a default-constructed member, which holds the place
        // so that later columns do not shift.
        RowMember<Row> member;
        for (const RowField<Row>& f : table.fields)
            if (QStringView(f.name) == QLatin1StringView(name.data(), qsizetype(name.size())))
                member = f.member;
        columns.push_back(member);
    });
    return columns;
}

using SpeciesMap = std::unordered_map<std::string_view, TAVRO3_SpeciesStruct*>;

// Takes the text before the first comma as the symbol, so the species has to be the first column
// whatever the heading lists. "ACRU,1,0" looks up ACRU, and a row without a comma is looked up
// whole. An unknown symbol gives null.
template <class Row>
TAVRO3_SpeciesStruct* rowSpecies(std::string_view row, const SpeciesMap& species)
{
    const auto it = species.find(trim(row.substr(0, row.find(','))));
    return it == species.end() ? nullptr : it->second;
}

// Walks the pieces and the columns side by side. Pieces beyond the last column are ignored, and
// members without a piece keep the value they had when the row was created.
template <class Row>
void fillRow(Row* row, std::string_view text, const std::vector<RowMember<Row>>& columns)
{
    size_t c = 0;
    eachPiece(text, ',', [&](std::string_view piece) {
        if (c >= columns.size())
            return;
        const RowMember<Row>& m = columns[c++];
        switch (m.type) {
        // std::from_chars leaves its target alone when nothing parses, so an empty piece keeps the
        // member's earlier value.
        case FieldType::Int: std::from_chars(piece.begin(), piece.end(), row->*m.integer); break;
        case FieldType::Double: std::from_chars(piece.begin(), piece.end(), row->*m.decimal); break;
        case FieldType::DoubleList:
            // eachPiece calls back once even for empty text, so without this test a row with no
            // diameters would gain a single 0.
            if (!piece.empty())
                eachPiece(piece, ';', [&](std::string_view v) {
                    double value = 0;
                    std::from_chars(v.begin(), v.end(), value);
                    (row->*m.list).push_back(value);
                });
            break;
        // The species was already resolved by rowSpecies; its piece is passed over here but has
        // still advanced the column counter.
        case FieldType::Species:
        case FieldType::None: break;
        }
    });
}

// Widens each byte to one character and copies it, so the string no longer depends on the file
// buffer. It reverses BaselineWriter::text for characters up to U+00FF.
QString latin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// substr clamps its length, so a text shorter than the prefix simply compares unequal.
bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// One pass over the bytes: no checks, no key filter, no look-ups by key.
void baselineRead(CTAVRO3DataStructs* d, std::string_view text)
{
    // Owns the characters that the map's string_view keys point at. The reserve is required: if
    // the vector grew, short strings stored inside their objects would move and the keys already
    // in the map would dangle.
    std::vector<std::string> symbols;
    symbols.reserve(d->speciesList.size());
    SpeciesMap species;
    for (const auto& s : d->speciesList) {
        symbols.push_back(s->symbol.toStdString());
        species.emplace(symbols.back(), s.get());
    }
    std::vector<RowMember<TAVRO3_KbSpeciesStruct>> kbColumns;
    std::vector<RowMember<TAVRO3_ObsStruct>> obsColumns;
    std::vector<RowMember<TAVRO3_TreatmentStruct>> trtColumns;
    // The current section, which decides how a key is understood. Together with kb, stand and
    // plot, the latest object of each sort, it makes the file's order significant: the heading's
    // column lists must precede the rows, and a stand's section must precede those of its plots.
    enum { Other, Heading, Kb, Stand, Plot } kind = Other;
    TAVRO3_KnowledgebaseStruct* kb = nullptr;
    TAVRO3_StandStruct* stand = nullptr;
    TAVRO3_PlotStruct* plot = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        // A last line without a line feed is taken up to the end of the text; start then lies past
        // the end and the loop stops.
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Lines end in CR LF, and the CR has to go before the tests below: otherwise a blank line
        // would not be empty and a section line would not end in its bracket.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        if (line.front() == '[') {
            // "[Stand3Plot7]" becomes "Stand3Plot7". That name also begins with "Stand", so the
            // plot case has to be tested ahead of the plain stand case. The numbers are not read;
            // position in the file alone gives the order.
            const std::string_view name = line.substr(1, line.size() - 2);
            if (name == "Heading") {
                kind = Heading;
            } else if (startsWith(name, "Knowledgebase")) {
                kind = Kb;
                kb = D::NewKnowledgebase(d);
            } else if (startsWith(name, "Stand") && name.find("Plot") != std::string_view::npos) {
                kind = Plot;
                plot = D::NewPlot(stand);
            } else if (startsWith(name, "Stand")) {
                kind = Stand;
                stand = D::NewStand(d);
            } else {
                kind = Other;
            }
            continue;
        }
        // Splits at the first equals sign, so a value may contain more of them.
        const size_t eq = line.find('=');
        const std::string_view key = line.substr(0, eq);
        // Trimming comes before unquoting, so blanks inside the quotes survive.
        const std::string_view value = unquote(trim(line.substr(eq + 1)));
        switch (kind) {
        case Heading:
            if (key == "Knowledgebase fields")
                kbColumns = baselineColumns(kKbRowTable, value);
            else if (key == "Observation fields")
                obsColumns = baselineColumns(kObsRowTable, value);
            else if (key == "Treatment fields")
                trtColumns = baselineColumns(kTreatmentRowTable, value);
            break;
        case Kb:
            if (key == "Name") {
                kb->name = latin1(value);
            } else if (key == "Description") {
                kb->description = latin1(value);
                // A value has to fit on one line, so line breaks are stored as <BR> and restored
                // here.
                kb->description.replace(QStringLiteral("<BR>"), QStringLiteral("\n"));
            } else if (startsWith(key, "Species") && key != "Species count") {
                if (auto* s = rowSpecies<TAVRO3_KbSpeciesStruct>(value, species))
                    fillRow(D::NewKbSpecies(kb, s), value, kbColumns);
            }
            break;
        case Stand:
            if (key == "Stand name") {
                stand->name = latin1(value);
            } else if (key == "Description") {
                stand->description = latin1(value);
                stand->description.replace(QStringLiteral("<BR>"), QStringLiteral("\n"));
            } else if (key == "Tally date") {
                stand->tallyDate = latin1(value);
            } else if (key == "Plot size") {
                std::from_chars(value.begin(), value.end(), stand->plotSize);
            } else if (key == "Site class") {
                std::from_chars(value.begin(), value.end(), stand->siteClass);
            } else if (key == "Knowledgebase index") {
                // The index counts knowledgebases in file order, so their sections must come
                // before the stands. A value that does not parse leaves k at 0, the first one; an
                // index past the end leaves the stand's knowledgebase as it was.
                size_t k = 0;
                std::from_chars(value.begin(), value.end(), k);
                if (k < d->knowledgebases.size())
                    stand->knowledgebase = d->knowledgebases[k].get();
            } else if (key == "New Seedlings") {
                // The written list has a comma after every code, so the last piece is empty. It is
                // looked up like the others and skipped when not found.
                eachPiece(value, ',', [&](std::string_view code) {
                    const auto it = species.find(code);
                    if (it != species.end())
                        D::SetStandSpecies(it->second, stand, true);
                });
            } else if (startsWith(key, "Treatment") && key != "Treatment count") {
                if (auto* s = rowSpecies<TAVRO3_TreatmentStruct>(value, species))
                    fillRow(D::GetTreatment(stand, s), value, trtColumns);
            }
            break;
        case Plot:
            if (key == "Plot name") {
                plot->name = latin1(value);
            } else if (startsWith(key, "Observation") && key != "Observation count") {
                // Unlike knowledgebase and treatment rows, which are dropped when their species is
                // unknown, an observation is created first and is kept with a null species.
                TAVRO3_ObsStruct* obs = D::NewObservation(plot);
                obs->species = rowSpecies<TAVRO3_ObsStruct>(value, species);
                fillRow(obs, value, obsColumns);
            }
            break;
        case Other: break;
        }
    }
}

// The same bytes as WriteDataFile, by hand into one buffer: a pointer into
// room reserved beforehand (grown by doubling when it runs out), each piece
// copied in place, text narrowed character by character, numbers by
// std::to_chars.
struct BaselineWriter
{
    // Allocated with plain new[], which leaves the bytes uninitialised, so no time goes into
    // zeroing room that will be overwritten.
    std::unique_ptr<char[]> out;
    size_t capacity = 0;
    size_t used = 0;

    explicit BaselineWriter(size_t reserve) : out(new char[reserve]), capacity(reserve) {}
    // Returns a place with at least n free bytes but does not advance used; the caller adds what
    // it really wrote. The pointer holds only until the next call, which may move the buffer.
    char* room(size_t n)
    {
        if (capacity - used < n) {
            // Doubling keeps the copying rare, and the maximum covers a piece larger than that:
            // with capacity 64, 60 used and 100 wanted, doubling gives 128 but 160 are needed.
            capacity = std::max(capacity * 2, used + n);
            std::unique_ptr<char[]> grown(new char[capacity]);
            std::memcpy(grown.get(), out.get(), used);
            out = std::move(grown);
        }
        return out.get() + used;
    }
    void raw(std::string_view s)
    {
        std::memcpy(room(s.size()), s.data(), s.size());
        used += s.size();
    }
    // Writes one byte per UTF-16 unit, so the room needed is exactly the string's size. Only
    // characters up to U+00FF keep their value.
    void text(const QString& s)
    {
        char* d = room(size_t(s.size()));
        for (const QChar c : s)
            *d++ = char(c.unicode());
        used += size_t(s.size());
    }
    void integer(long long v)
    {
        // The longest 64-bit value takes 20 characters with its sign, so 24 is enough and the
        // conversion cannot run out of room.
        char* d = room(24);
        used += size_t(std::to_chars(d, d + 24, v).ptr - d);
    }
    void decimal(double v)
    {
        // Fixed notation with six decimals writes 0.01 as 0.010000. The largest double has 309
        // digits before the point, so with sign, point and decimals it needs 317 characters,
        // within the 400.
        char* d = room(400);
        used += size_t(std::to_chars(d, d + 400, v, std::chars_format::fixed, 6).ptr - d);
    }
    // Writes the fields in table order, the same order ColumnListText is expected to describe in
    // the heading, since the reader matches them by position.
    template <class Row>
    void row(const RowTable<Row>& table, const Row& r)
    {
        int group = 0;
        bool first = true;
        for (const RowField<Row>& f : table.fields) {
            if (f.retired())
                continue;
            // Fields of one group are joined by a bare comma, and a change of group adds a blank:
            // groups 0, 0, 1 give "a,b, c". The reader trims each piece, so both forms parse
            // alike.
            if (!first)
                raw(f.group == group ? "," : ", ");
            first = false;
            group = f.group;
            const RowMember<Row>& m = f.member;
            switch (m.type) {
            case FieldType::Species:
                // With no species the piece stays empty, but its separator is still written, so
                // the columns after it keep their places.
                if (r.*m.species)
                    text((r.*m.species)->symbol);
                break;
            case FieldType::Int: integer(r.*m.integer); break;
            case FieldType::Double: decimal(r.*m.decimal); break;
            case FieldType::DoubleList:
                for (size_t i = 0; i < (r.*m.list).size(); ++i) {
                    if (i > 0)
                        raw(";");
                    decimal((r.*m.list)[i]);
                }
                break;
            case FieldType::None: break;
            }
        }
    }
    // The text goes between the quotes as it is, without escaping, so line breaks must be replaced
    // beforehand, as description does.
    void key(std::string_view k, const QString& quoted)
    {
        raw(k);
        raw("=\"");
        text(quoted);
        raw("\"\r\n");
    }
};

// Takes its argument by value, so the replacement changes a copy and the document keeps its line
// breaks.
QString description(QString s)
{
    s.replace(QStringLiteral("\n"), QStringLiteral("<BR>"));
    return s;
}

bool baselineWrite(const CTAVRO3DataStructs& d, const QString& path)
{
    // Starts with 64 MiB, so smaller documents never need the buffer to grow. It is allocated anew
    // in each call and therefore counts in the timing.
    BaselineWriter w(64 << 20);
    w.raw("[Heading]\r\n");
    w.key("File Type", QStringLiteral("TAVRO-3"));
    w.key("Version", QStringLiteral("1.1.0"));
    w.key("TAVRO-3 Version", CVersionInfo().GetVersionString());
    w.key("Species codes complete", QStringLiteral("TRUE"));
    w.raw("Knowledgebase count=");
    w.integer(qsizetype(d.knowledgebases.size()));
    w.raw("\r\n");
    w.key("Knowledgebase fields", ColumnListText(kKbRowTable));
    w.key("Knowledgebase field delimiter", QStringLiteral(","));
    w.raw("Stand count=");
    w.integer(qsizetype(d.stands.size()));
    w.raw("\r\n");
    w.key("Observation fields", ColumnListText(kObsRowTable));
    w.key("Observation field delimiter", QStringLiteral(","));
    w.key("Observation DBH list delimiter", QStringLiteral(";"));
    w.key("Treatment fields", ColumnListText(kTreatmentRowTable));
    w.key("Treatment field delimiter", QStringLiteral(","));
    w.raw("\r\n");
    // Tells whether the section has begun: its heading goes out just before the first species with
    // a mnemonic, and the closing blank line only if there was one. Without any, nothing is
    // written. The numeric codes below follow the same pattern.
    bool any = false;
    for (const auto& s : d.speciesList)
        if (!s->mnemonic.isEmpty()) {
            w.raw(any ? "" : "[Mnemonics]\r\n");
            any = true;
            w.text(s->symbol);
            w.raw("=\"");
            w.text(s->mnemonic);
            w.raw("\"\r\n");
        }
    w.raw(any ? "\r\n" : "");
    any = false;
    for (const auto& s : d.speciesList)
        if (s->numericCode > 0) {
            w.raw(any ? "" : "[Numeric codes]\r\n");
            any = true;
            w.text(s->symbol);
            w.raw("=\"");
            w.integer(s->numericCode);
            w.raw("\"\r\n");
        }
    w.raw(any ? "\r\n" : "");
    // Maps each knowledgebase to its position, so a stand's index is found without searching the
    // list. It has to be complete before the first stand is written.
    std::unordered_map<const TAVRO3_KnowledgebaseStruct*, size_t> kbIndex;
    for (size_t i = 0; i < d.knowledgebases.size(); ++i) {
        const TAVRO3_KnowledgebaseStruct& kb = *d.knowledgebases[i];
        kbIndex[&kb] = i;
        w.raw("[Knowledgebase");
        w.integer(qsizetype(i));
        w.raw("]\r\n");
        w.key("Name", kb.name);
        w.key("Description", description(kb.description));
        w.raw("Species count=");
        w.integer(qsizetype(kb.rows.size()));
        w.raw("\r\n");
        for (size_t j = 0; j < kb.rows.size(); ++j) {
            w.raw("Species");
            w.integer(qsizetype(j));
            w.raw("=\"");
            w.row(kKbRowTable, *kb.rows[j]);
            w.raw("\"\r\n");
        }
        w.raw("\r\n");
    }
    for (size_t i = 0; i < d.stands.size(); ++i) {
        const TAVRO3_StandStruct& st = *d.stands[i];
        w.raw("[Stand");
        w.integer(qsizetype(i));
        w.raw("]\r\n");
        w.key("Stand name", st.name);
        w.key("Description", description(st.description));
        w.key("Tally date", st.tallyDate);
        w.raw("Plot size=");
        w.decimal(st.plotSize);
        w.raw("\r\nSite class=");
        w.integer(st.siteClass);
        w.raw("\r\nKnowledgebase index=");
        // Looking up a pointer that is not in the map inserts 0, so a stand with no knowledgebase
        // is written with index 0.
        w.integer(qsizetype(kbIndex[st.knowledgebase]));
        w.raw("\r\nNew Seedlings=\"");
        for (const TAVRO3_SpeciesStruct* s : st.newSeedlings) {
            w.text(s->symbol);
            w.raw(",");
        }
        w.raw("\"\r\nPlot count=");
        w.integer(qsizetype(st.plots.size()));
        w.raw("\r\nTreatment count=");
        w.integer(qsizetype(st.treatments.size()));
        w.raw("\r\n");
        for (size_t t = 0; t < st.treatments.size(); ++t) {
            w.raw("Treatment");
            w.integer(qsizetype(t));
            w.raw("=\"");
            w.row(kTreatmentRowTable, *st.treatments[t]);
            w.raw("\"\r\n");
        }
        w.raw("\r\n");
        // The plots follow their own stand directly, because baselineRead attaches a plot to the
        // latest stand it has seen.
        for (size_t k = 0; k < st.plots.size(); ++k) {
            const TAVRO3_PlotStruct& plot = *st.plots[k];
            w.raw("[Stand");
            w.integer(qsizetype(i));
            w.raw("Plot");
            w.integer(qsizetype(k));
            w.raw("]\r\n");
            w.key("Plot name", plot.name);
            w.raw("Observation count=");
            w.integer(qsizetype(plot.observations.size()));
            w.raw("\r\n");
            for (size_t m = 0; m < plot.observations.size(); ++m) {
                w.raw("Observation");
                w.integer(qsizetype(m));
                w.raw("=\"");
                w.row(kObsRowTable, *plot.observations[m]);
                w.raw("\"\r\n");
            }
            w.raw("\r\n");
        }
    }
    // fromRawData wraps the buffer without copying it, so w has to stay alive until the write
    // returns.
    return WriteFileAtomically(path, QByteArray::fromRawData(w.out.get(), qsizetype(w.used)));
}

// Writes a reference file with WriteDataFile first and compares the two after the loop, outside
// the timing. A difference of a single byte marks the run as an error, since the times would then
// not be for the same work.
void BM_BaselineWrite(benchmark::State& state)
{
    const int stands = int(state.range(0));
    Data d = generate(stands);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("write.tavro3"));
    const QString reference = dir.filePath(QStringLiteral("reference.tavro3"));
    D::WriteDataFile(d.get(), reference);
    for (auto _ : state)
        benchmark::DoNotOptimize(baselineWrite(*d, path));
    if (slurp(path) != slurp(reference))
        state.SkipWithError("the baseline writes other bytes than WriteDataFile");
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

void BM_BaselineRead(benchmark::State& state)
{
    const QString& path = fileFor(int(state.range(0)));
    for (auto _ : state) {
        Data d(D::Create());
        // The file is loaded inside the loop so that disk reading is timed as well. The bytes must
        // outlive baselineRead, which works on views into them; the document itself keeps copies.
        const std::string bytes = slurp(path);
        baselineRead(d.get(), bytes);
        benchmark::DoNotOptimize(d->stands.size());
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

}  // namespace

// Each argument is a number of stands. At 200 tally rows a stand, the sizes come to 20,000,
// 200,000 and 2,000,000 rows.
BENCHMARK(BM_WriteDataFile)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineWrite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDataFile)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineRead)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The files are generated before anything is timed, so every read starts
// from the same heap.
int main(int argc, char** argv)
{
    // Keep these sizes in step with the Arg values of the read benchmarks; a size left out here
    // would be generated only when its benchmark first asks for it.
    for (int stands : {100, 1000, 10000})
        fileFor(stands);
    benchmark::Initialize(&argc, argv);
    // Initialize takes the flags it knows out of argv, so whatever remains is reported and ends
    // the program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
