// Filling a numeric grid and writing it as HTML and text tables; memory per cell.

#include "QtBenchMain.h"
#include "grid/GridCtrlPlus.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

// Fill writes the same number pattern into a grid for each benchmark, which then times the filling
// itself, times turning the filled grid into a table, or compares heap readings taken around the
// steps. The two table benchmarks fill their grid once, before the loop, so only the conversion is
// timed. Rates count cells, not rows: 1,000 rows are 10,000 items.
constexpr int kCols = 10;

// Counts bytes in blocks still in use, so memory that malloc keeps after a free does not show.
size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// The grid must already have the given rows and kCols columns. Row 3, column 4 gets 3 * 0.5 + 4 =
// 5.5.
void Fill(CGridCtrlPlus& grid, int rows)
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c)
            grid.SetItemValue(r, c, QStringLiteral("%0.2f"), r * 0.5 + c);
}

void BM_FillWithSetItemValue(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<CGridCtrlPlus>(rows, kCols, 0);
        state.ResumeTiming();
        Fill(*grid, rows);
        benchmark::DoNotOptimize(grid->GetItemText(rows - 1, kCols - 1));
        // The grid is destroyed with the timer stopped, and the timer has to run again before the
        // loop's next check.
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows * kCols);
    state.counters["cells"] = double(rows) * kCols;
}

void BM_HtmlTable(benchmark::State& state)
{
    const int rows = int(state.range(0));
    CGridCtrlPlus grid(rows, kCols, 1);
    Fill(grid, rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.GetHtmlTable(QStringLiteral("Stand"), QStringLiteral("default"), 0xF2, false));
    state.SetItemsProcessed(state.iterations() * rows * kCols);
}

void BM_TextTable(benchmark::State& state)
{
    const int rows = int(state.range(0));
    CGridCtrlPlus grid(rows, kCols, 1);
    Fill(grid, rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.GetTextTable(QStringLiteral("Stand")));
    state.SetItemsProcessed(state.iterations() * rows * kCols);
}

// Heap taken per cell of a 100,000 x 10 grid: empty, then filled with numbers.
void BM_MemoryPerCell(benchmark::State& state)
{
    // The readings must stay in this order, since each figure is a difference between two of them.
    // Both per-cell figures subtract the same reading of the 0 x 0 grid, so the filled one
    // includes the cost of the empty cell.
    const int rows = 100000;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto grid = std::make_unique<CGridCtrlPlus>(0, 0, 0);
        const size_t widget = HeapInUse();
        grid->SetColumnCount(kCols);
        grid->SetRowCount(rows);
        const size_t empty = HeapInUse();
        Fill(*grid, rows);
        const size_t filled = HeapInUse();
        state.counters["bytes_per_empty_cell"] = double(empty - widget) / (double(rows) * kCols);
        state.counters["bytes_per_filled_cell"] = double(filled - widget) / (double(rows) * kCols);
        state.counters["widget_bytes"] = double(widget - before);
        grid.reset();
    }
}

}  // namespace

BENCHMARK(BM_FillWithSetItemValue)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlTable)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextTable)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPerCell)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
