// Number formatting and filling a numeric grid, each against its baseline in
// the same run:
//   Format*/Before      the helpers as they were (way:0)
//   Format*/Printf      (way:1) QString::asprintf with the same format (what the
//                       helpers did for every number, less their format check)
//   Format*/Helper      (way:2) FormatInt / FormatDouble
//   Format*/ToChars     (way:3) std::to_chars into a QString (the floor)
//   FillGrid            SetItemValue on 100,000 x 10 cells of a new grid
//   FillToCharsVector   std::to_chars into a vector of 1,000,000 QStrings
// FillGrid reports the heap taken per filled cell. With fresh:1 every
// repetition starts on memory handed back to the system (malloc_trim), so the
// first touch of each page is counted; with fresh:0 freed memory is reused.

#include "QtBenchMain.h"
#include "grid/GridCtrlPlus.h"
#include "platform/TextUtil.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <charconv>
#include <memory>
#include <vector>

namespace {

constexpr int kValues = 4096;
constexpr int kRows = 100000;
constexpr int kCols = 10;

// The formats the program writes numbers with.
const char* const kDoubleFormats[] = {"%f", "%.2f", "%0.15f"};
const int kDoublePrecision[] = {6, 2, 15};
const char* const kIntFormats[] = {"%d", "Stand %d"};

std::vector<double> Doubles()
{
    std::vector<double> v(kValues);
    for (int i = 0; i < kValues; ++i)
        v[size_t(i)] = (i * 7919 % 100003) * 0.013 - 300.0;
    return v;
}

QString ToCharsFixed(double v, int precision)
{
    char digits[64];
    const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, precision);
    return QString::fromLatin1(digits, r.ptr - digits);
}

// The helpers as they were: the format checked and rewritten for every number.
enum class ConvKind { None, Int, Double, Bad };

// Checks that format holds exactly one conversion and reports its kind.
ConvKind OldConversionKind(const QString& format)
{
    ConvKind kind = ConvKind::None;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (format[i] != u'%')
            continue;
        ++i;
        if (i < n && format[i] == u'%')
            continue;
        while (i < n && QStringView(u"-+ 0#").contains(format[i]))
            ++i;
        while (i < n && format[i].isDigit() && format[i].unicode() < 128)
            ++i;
        if (i < n && format[i] == u'.') {
            ++i;
            while (i < n && format[i].isDigit() && format[i].unicode() < 128)
                ++i;
        }
        // Length modifiers that do not change the argument's meaning here.
        while (i < n && (format[i] == u'l' || format[i] == u'h'))
            ++i;
        if (i >= n)
            return ConvKind::Bad;
        ConvKind k;
        switch (format[i].unicode()) {
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c':
            k = ConvKind::Int;
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
            k = ConvKind::Double;
            break;
        default:
            return ConvKind::Bad;
        }
        if (kind != ConvKind::None)
            return ConvKind::Bad;
        kind = k;
    }
    return kind;
}

// Removes 'l'/'h' length modifiers, which QString::asprintf would apply to an int.
// Called only on formats that conversionKind() accepted.
QByteArray OldPlainFormat(const QString& format)
{
    QString out;
    out.reserve(format.size());
    bool inConversion = false;
    for (QChar ch : format) {
        if (!inConversion) {
            inConversion = ch == u'%';
        } else if (ch == u'l' || ch == u'h') {
            continue;
        } else if (!QStringView(u"-+ 0#.0123456789").contains(ch)) {
            inConversion = false;  // the conversion letter, or the second '%' of "%%"
        }
        out += ch;
    }
    return out.toUtf8();
}


QString OldFormatInt(const QString& format, int value)
{
    if (OldConversionKind(format) != ConvKind::Int)
        return QString();
    return QString::asprintf(OldPlainFormat(format).constData(), value);
}

QString OldFormatDouble(const QString& format, double value)
{
    if (OldConversionKind(format) != ConvKind::Double)
        return QString();
    return QString::asprintf(OldPlainFormat(format).constData(), value);
}

enum Way { Before, Printf, Helper, ToChars };

void FormatDoubleBench(benchmark::State& state)
{
    const Way way = Way(state.range(0));
    const size_t f = size_t(state.range(1));
    const QString format = QString::fromLatin1(kDoubleFormats[f]);
    const QByteArray plain = format.toLatin1();
    const std::vector<double> values = Doubles();
    for (auto _ : state)
        for (double v : values) {
            switch (way) {
            case Before: benchmark::DoNotOptimize(OldFormatDouble(format, v)); break;
            case Printf: benchmark::DoNotOptimize(QString::asprintf(plain.constData(), v)); break;
            case Helper: benchmark::DoNotOptimize(FormatDouble(format, v)); break;
            case ToChars: benchmark::DoNotOptimize(ToCharsFixed(v, kDoublePrecision[f])); break;
            }
        }
    state.SetItemsProcessed(state.iterations() * kValues);
    state.SetLabel(kDoubleFormats[f]);
}
BENCHMARK(FormatDoubleBench)
    ->ArgNames({"way", "format"})
    ->ArgsProduct({{Before, Printf, Helper, ToChars}, {0, 1, 2}});

void FormatIntBench(benchmark::State& state)
{
    const Way way = Way(state.range(0));
    const size_t f = size_t(state.range(1));
    const QString format = QString::fromLatin1(kIntFormats[f]);
    const QByteArray plain = format.toLatin1();
    for (auto _ : state)
        for (int v = -kValues / 2; v < kValues / 2; ++v) {
            switch (way) {
            case Before: benchmark::DoNotOptimize(OldFormatInt(format, v)); break;
            case Printf: benchmark::DoNotOptimize(QString::asprintf(plain.constData(), v)); break;
            case Helper: benchmark::DoNotOptimize(FormatInt(format, v)); break;
            case ToChars: {
                char digits[16];
                const auto r = std::to_chars(digits, digits + sizeof digits, v);
                QString text = QString::fromLatin1(digits, r.ptr - digits);
                if (f == 1)
                    text.prepend(QLatin1StringView("Stand "));
                benchmark::DoNotOptimize(text);
                break;
            }
            }
        }
    state.SetItemsProcessed(state.iterations() * kValues);
    state.SetLabel(kIntFormats[f]);
}
BENCHMARK(FormatIntBench)
    ->ArgNames({"way", "format"})
    ->ArgsProduct({{Before, Printf, Helper, ToChars}, {0, 1}});

double CellValue(int r, int c)
{
    return r * 0.37 + c * 11.5;
}

void FillGrid(benchmark::State& state)
{
    const QString format = QStringLiteral("%.2f");
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(0))
            malloc_trim(0);
        auto grid = std::make_unique<CGridCtrlPlus>(0, 0, 0);
        grid->SetColumnCount(kCols);
        grid->SetRowCount(kRows);
        const size_t empty = mallinfo2().uordblks;
        state.ResumeTiming();
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                grid->SetItemValue(r, c, format, CellValue(r, c));
        state.PauseTiming();
        state.counters["bytes_per_filled_cell"] =
            double(mallinfo2().uordblks - empty) / (double(kRows) * kCols);
        grid.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(FillGrid)->ArgName("fresh")->Arg(0)->Arg(1)->Iterations(8)->Unit(benchmark::kMillisecond);

void FillToCharsVector(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(0))
            malloc_trim(0);
        auto texts = std::make_unique<std::vector<QString>>(size_t(kRows) * kCols);
        state.ResumeTiming();
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                (*texts)[size_t(r) * kCols + size_t(c)] = ToCharsFixed(CellValue(r, c), 2);
        state.PauseTiming();
        texts.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(FillToCharsVector)->ArgName("fresh")->Arg(0)->Arg(1)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
