// Painting one screen of a grid, and scrolling it by a page, for a short and
// a very long grid: the cost should not depend on the number of rows.

#include "QtBenchMain.h"
#include "grid/GridCtrlPlus.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCols = 10;
const QSize kScreen(1000, 700);

std::unique_ptr<CGridCtrlPlus> MakeGrid(int rows)
{
    auto grid = std::make_unique<CGridCtrlPlus>(rows, kCols, 1);
    grid->SetFixedColumnCount(1);
    grid->resize(kScreen);
    for (int c = 0; c < kCols; ++c)
        grid->SetItemText(0, c, QStringLiteral("Column %1").arg(c));
    // texts in the rows that are shown at the top, the middle and the end
    for (int r : {1, 2, 3, rows / 2, rows - 2, rows - 1})
        for (int c = 0; c < kCols; ++c)
            grid->SetItemValue(r, c, QStringLiteral("%0.2f"), r + c * 0.25);
    grid->ResetScrollBars();
    return grid;
}

void Paint(CGridCtrlPlus& grid, QImage& image)
{
    QPainter p(&image);
    grid.Render(&p, QRect(QPoint(0, 0), kScreen));
}

void BM_PaintScreen(benchmark::State& state)
{
    auto grid = MakeGrid(int(state.range(0)));
    grid->OnVScroll(CGridCtrl::SB_THUMBTRACK, grid->GetScrollLimit(Qt::Vertical) / 2);
    QImage image(kScreen, QImage::Format_RGB32);
    for (auto _ : state)
        Paint(*grid, image);
    state.counters["rows"] = double(state.range(0));
}

void BM_ScrollPageAndPaint(benchmark::State& state)
{
    auto grid = MakeGrid(int(state.range(0)));
    QImage image(kScreen, QImage::Format_RGB32);
    for (auto _ : state) {
        if (grid->GetScrollPos(Qt::Vertical) >= grid->verticalScrollBar()->maximum())
            grid->OnVScroll(CGridCtrl::SB_TOP);
        grid->OnVScroll(CGridCtrl::SB_PAGEDOWN);
        Paint(*grid, image);
    }
    state.counters["rows"] = double(state.range(0));
}

}  // namespace

BENCHMARK(BM_PaintScreen)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollPageAndPaint)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
