#pragma once
// Report generation: the catalogue's reports turned into page text, and the
// pages of one "Generate Reports" run laid out in files of an output folder.
// Headless: the model-run view gathers the choices and shows the outcome.

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <vector>

class CTAVRO3DataStructs;
class CTextOut;
struct TAVRO3_ReportStruct;
struct TAVRO3_StandStruct;
struct ReportEnvironment;

// How the stand reports are laid out in files.
enum StandReportLayout : int {
    LAYOUT_BY_STAND = 0,           // one file, organised by stand
    LAYOUT_BY_REPORT = 1,          // one file, organised by report
    LAYOUT_FILE_PER_STAND = 2,     // one file per stand with all its reports
    LAYOUT_FILE_PER_REPORT = 3,    // one file per report with all stands
};
constexpr int kStandReportLayoutCount = 4;

// The layout's text in the layout list.
QString StandReportLayoutText(int layout);

// The full page of file report 101, 102 or 103; empty for no report or
// another id.
QString GetFileReportHtml(const TAVRO3_ReportStruct* report, const CTAVRO3DataStructs* data,
                          const ReportEnvironment& env);
// The fragment (no page frame, no heading) of stand report 201 to 204 or of
// the model debug report for the stand; empty for no report or another id.
QString GetStandReportHtml(const TAVRO3_ReportStruct* report, TAVRO3_StandStruct* stand,
                           const ReportEnvironment& env);

// The same fragment written into out.
void WriteStandReportHtml(CTextOut& out, const TAVRO3_ReportStruct* report,
                          TAVRO3_StandStruct* stand, const ReportEnvironment& env);

// A stand report chosen for a run, with its position in the list of stand
// reports (the number its anchors carry, whether or not earlier ones are chosen).
struct SelectedStandReport
{
    const TAVRO3_ReportStruct* report = nullptr;
    int index = 0;
};

struct ReportGenerationRequest
{
    QString folder;  // the output folder
    QString prefix;  // put before every file name, already fit for a file name
    int layout = LAYOUT_BY_STAND;
    std::vector<const TAVRO3_ReportStruct*> fileReports;  // catalogue order
    std::vector<SelectedStandReport> standReports;        // catalogue order
};

// Receives each page as soon as it is built: its file name (no folder, with
// ".html") and its text.
using ReportPageSink = std::function<void(const QString& fileName, const QString& html)>;

// Builds every page of the run in the order written: the file reports, then
// the stand reports in the request's layout (only when the document has a
// stand). A file name already used in the run gets "_2", "_3", ... before
// ".html" (compared without case, so a stand named "Species" cannot replace
// the species page); a stand name with nothing fit for a file name becomes
// "Stand_<position from 1>". A name longer than a file system takes (255
// bytes of UTF-8 with the number and ".html") is cut at its end, by whole
// characters, before a number is given. Each stand report runs the model for
// its stand.
void BuildReportPages(CTAVRO3DataStructs* data, const ReportGenerationRequest& request,
                      const ReportEnvironment& env, const ReportPageSink& sink);

// Receives each page as its file holds it (TextFile.h): the file name and
// the bytes, valid until the call returns.
using ReportPageBytesSink = std::function<void(const QString& fileName, QByteArrayView bytes)>;

// BuildReportPages with each page written straight into bytes, as
// GenerateReportFiles writes them, never held as text.
void BuildReportPageBytes(CTAVRO3DataStructs* data, const ReportGenerationRequest& request,
                          const ReportEnvironment& env, const ReportPageBytesSink& sink);

// A page that could not be written, and why.
struct ReportWriteFailure
{
    QString path;
    QString reason;
};

// Builds the pages and writes each into the request's folder (8-bit text,
// CR LF); goes on after a file it cannot write. The files not written.
std::vector<ReportWriteFailure> GenerateReportFiles(CTAVRO3DataStructs* data,
                                                    const ReportGenerationRequest& request,
                                                    const ReportEnvironment& env);

// The one message that lists the files not written; empty when there are none.
QString UnwrittenReportsMessage(const std::vector<ReportWriteFailure>& failures);
