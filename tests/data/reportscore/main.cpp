// A program that links the reports alone and runs under a core application:
// builds a stand with a plot and a tally row, runs it, and writes its stand
// reports into the folder named on the command line. Fails when a page is
// missing, not written, or lacks the stand's table.
#include "model/DataStructs.h"
#include "reports/ReportGeneration.h"
#include "reports/ReportKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    CTAVRO3DataStructs::LoadSpeciesList(data);
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data);
    stand->name = QStringLiteral("North Slope");
    TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
    TAVRO3_ObsStruct* obs = CTAVRO3DataStructs::NewObservation(plot);
    obs->species = CTAVRO3DataStructs::FindSpecies(data, QStringLiteral("ACRU"));
    obs->smSeed = 7;
    CTAVRO3DataStructs::RunStand(stand);

    std::vector<std::unique_ptr<TAVRO3_ReportStruct>> catalogue;
    BuildReportList(&catalogue);
    ReportGenerationRequest request;
    request.folder = folder;
    request.layout = LAYOUT_FILE_PER_STAND;
    int index = 0;
    for (const auto& r : catalogue)
        if (r->perStand)
            request.standReports.push_back({r.get(), index++});
    const auto failures = GenerateReportFiles(data, request, CurrentReportEnvironment());
    CTAVRO3DataStructs::Delete(data);
    if (!failures.empty()) {
        std::fprintf(stderr, "%s\n", qPrintable(UnwrittenReportsMessage(failures)));
        return 1;
    }

    QFile page(QDir(folder).filePath(QStringLiteral("North_Slope.html")));
    if (!page.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no stand page\n");
        return 1;
    }
    const QByteArray html = page.readAll();
    const bool ok = html.contains("<H1>Stand: North Slope</H1>") &&
                    html.contains("<CAPTION>Plot Data</CAPTION>") &&
                    html.contains(">red maple</FONT></TD> <TD align=left valign=top ><FONT face=\"Arial\" >7<") &&
                    html.endsWith("</HTML>\r\n");
    std::printf("stand page: %lld bytes%s\n", qlonglong(html.size()), ok ? "" : ", incomplete");
    return ok ? 0 : 1;
}
