// The stand view's tally grid: switching the current plot of a stand of N
// plots of 30 tally rows refills the grid. Time per refill, and rows per
// second, by the number of plots.

#include "QtBenchMain.h"

#include "app/TAVRO3Doc.h"
#include "grid/GridCtrlPlus.h"
#include "model/DataStructs.h"
#include "views/stand/FormViewStand.h"

#include <QComboBox>
#include <memory>

namespace {

void BM_SwitchPlotRefill(benchmark::State& state)
{
    const int plots = int(state.range(0));
    constexpr int kRows = 30;
    CTAVRO3Doc doc;
    doc.OnNewDocument();
    CTAVRO3DataStructs* data = doc.GetData();
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data);
    const char* const symbols[] = {"ACRU", "QURU", "LITU", "PRSE2", "BELE"};
    for (int p = 0; p < plots; ++p) {
        TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
        for (int r = 0; r < kRows; ++r) {
            TAVRO3_ObsStruct* obs = CTAVRO3DataStructs::NewObservation(plot);
            obs->species = CTAVRO3DataStructs::FindSpeciesBySymbol(data, symbols[r % 5]);
            obs->smSeed = r;
            obs->mdSeed = r / 2;
            obs->dbhList = {4.5, double(r)};
        }
    }
    auto view = std::make_unique<CFormViewStand>();
    view->resize(1000, 800);
    doc.AddView(view.get());
    view->OnInitialUpdate();
    view->show();
    auto* combo = qobject_cast<QComboBox*>(view->GetDlgItem(1034));
    int next = 0;
    for (auto _ : state) {
        // Items 1 .. plots are the plots.
        combo->setCurrentIndex(1 + next);
        view->OnPlotComboChange();
        next = (next + 97) % plots;
    }
    if (view->GetTallyGrid()->GetRowCount() != 1 + plots * kRows)
        state.SkipWithError("the grid does not show every row");
    state.SetItemsProcessed(state.iterations() * int64_t(plots) * kRows);
    state.counters["rows"] = double(plots) * kRows;
}

}  // namespace

BENCHMARK(BM_SwitchPlotRefill)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
