#include "reports/ReportGeneration.h"

#include "model/DataStructs.h"
#include "platform/TextFile.h"
#include "reports/DataListings.h"
#include "reports/DebugReport.h"
#include "reports/ReportKit.h"
#include "reports/ReportParts.h"
#include "reports/ResultReports.h"

#include <QSet>

namespace {

const QLatin1StringView kHtml(".html");
const QLatin1StringView kSectionEnd("<CENTER><A HREF=\"#top\">return to top</A></CENTER><HR>\n\n\n\n");
const QLatin1StringView kContentsStart("<H2>Contents: </H2>\n<UL>\n");
const QLatin1StringView kListEnd("</UL>\n\n<HR>\n\n");

// Hands out file names, each once per run.
class FileNames
{
public:
    QString Claim(const QString& base)
    {
        QString name = base + kHtml;
        for (int n = 2; m_used.contains(name.toLower()); ++n)
            name = base + QLatin1Char('_') + QString::number(n) + kHtml;
        m_used.insert(name.toLower());
        return name;
    }

private:
    QSet<QString> m_used;
};

// "<A HREF="#stand<j>report<i>">" + escaped text + "</A></LI>" at the given indent.
QString SectionLink(const char* indent, size_t stand, int report, const QString& text)
{
    return QLatin1StringView(indent) + QStringLiteral("<LI><A HREF=\"#stand") +
           QString::number(stand) + QStringLiteral("report") + QString::number(report) +
           QStringLiteral("\">") + HtmlEscape(text) + QStringLiteral("</A></LI>\n");
}

// Where a page goes as it is built, piece by piece.
class PageOut
{
public:
    virtual ~PageOut() = default;
    virtual void Add(QStringView piece) = 0;
    PageOut& operator<<(QStringView piece)
    {
        Add(piece);
        return *this;
    }
    PageOut& operator<<(QLatin1StringView piece)
    {
        Add(QString(piece));
        return *this;
    }
};

// The page gathered as text.
class TextOut : public PageOut
{
public:
    void Add(QStringView piece) override { text += piece; }
    QString text;
};

// The page streamed into a file as its 8-bit bytes.
class FileOut : public PageOut
{
public:
    explicit FileOut(CTextFileStream* file) : m_file(file) {}
    void Add(QStringView piece) override { m_file->Write(piece); }

private:
    CTextFileStream* m_file;
};

class StandPages
{
public:
    StandPages(CTAVRO3DataStructs* data, const ReportGenerationRequest& request,
               const ReportEnvironment& env)
        : m_stands(data->stands), m_request(request), m_env(env)
    {
    }

    // The section of stand j and a selected stand report.
    void Section(PageOut& out, size_t j, const SelectedStandReport& r) const
    {
        TAVRO3_StandStruct* stand = m_stands[j].get();
        const QString label = StandLabel(stand->name);
        const QString name = HtmlEscape(r.report->name);
        const bool byStand =
            m_request.layout == LAYOUT_BY_STAND || m_request.layout == LAYOUT_FILE_PER_STAND;
        QString s = QStringLiteral("<A NAME=\"stand") + QString::number(j) +
                    QStringLiteral("report") + QString::number(r.index) + QStringLiteral("\"></A>\n");
        s += QStringLiteral("<H2>") + (byStand ? label : name) + QStringLiteral(":  ") +
             (byStand ? name : label) + QStringLiteral("</H2>\n");
        out << s;
        out << GetStandReportHtml(r.report, stand, m_env);
        out << kSectionEnd;
        if (m_request.layout != LAYOUT_FILE_PER_STAND)
            out << QStringView(u"\n\n");
    }

    // The page frame's start.
    QString PageStart() const
    {
        return HtmlPageStart(QStringLiteral("TAVRO-3 stand reports"), m_env);
    }

    void ByStand(PageOut& out) const
    {
        QString s = PageStart() + QStringLiteral("<H1>Stand Reports</H1>\n\n");
        if (m_stands.size() > 1) {
            s += kContentsStart;
            for (size_t j = 0; j < m_stands.size(); ++j) {
                s += ListItem("stand", j, m_stands[j]->name);
                s += QStringLiteral("   <UL>\n");
                for (const SelectedStandReport& r : m_request.standReports)
                    s += SectionLink("      ", j, r.index, r.report->name);
                s += QStringLiteral("   </UL>\n");
            }
            s += kListEnd;
        }
        out << s;
        for (size_t j = 0; j < m_stands.size(); ++j) {
            out << SectionAnchor("stand", j);
            for (const SelectedStandReport& r : m_request.standReports)
                Section(out, j, r);
        }
        out << HtmlPageEnd();
    }

    void ByReport(PageOut& out) const
    {
        QString s = PageStart() + QStringLiteral("<H1>Stand Reports</H1>\n\n");
        if (m_request.standReports.size() > 1) {
            s += kContentsStart;
            for (const SelectedStandReport& r : m_request.standReports) {
                s += ListItem("report", size_t(r.index), r.report->name);
                s += QStringLiteral("   <UL>\n");
                for (size_t j = 0; j < m_stands.size(); ++j)
                    s += SectionLink("      ", j, r.index, m_stands[j]->name);
                s += QStringLiteral("   </UL>\n");
            }
            s += kListEnd;
        }
        out << s;
        for (const SelectedStandReport& r : m_request.standReports) {
            out << SectionAnchor("report", size_t(r.index));
            for (size_t j = 0; j < m_stands.size(); ++j)
                Section(out, j, r);
        }
        out << HtmlPageEnd();
    }

    void OfStand(PageOut& out, size_t j) const
    {
        QString s = PageStart() + QStringLiteral("<H1>") + StandLabel(m_stands[j]->name) +
                    QStringLiteral("</H1>\n");
        if (m_request.standReports.size() > 1) {
            s += kContentsStart;
            for (const SelectedStandReport& r : m_request.standReports)
                s += SectionLink("   ", j, r.index, r.report->name);
            s += kListEnd;
        }
        out << s;
        for (const SelectedStandReport& r : m_request.standReports)
            Section(out, j, r);
        out << HtmlPageEnd();
    }

    void OfReport(PageOut& out, const SelectedStandReport& r) const
    {
        QString s = PageStart() + QStringLiteral("<H1>") + HtmlEscape(r.report->name) +
                    QStringLiteral("</H1>\n\n");
        if (m_stands.size() > 1) {
            s += QStringLiteral("<H2>Stand List: </H2>\n<UL>\n");
            for (size_t j = 0; j < m_stands.size(); ++j)
                s += ListItem("stand", j, m_stands[j]->name);
            s += kListEnd;
        }
        out << s;
        for (size_t j = 0; j < m_stands.size(); ++j) {
            out << SectionAnchor("stand", j);
            Section(out, j, r);
        }
        out << HtmlPageEnd();
    }

private:
    const std::vector<std::unique_ptr<TAVRO3_StandStruct>>& m_stands;
    const ReportGenerationRequest& m_request;
    const ReportEnvironment& m_env;
};

// Builds every page of the request: file reports as text to onText, stand
// pages into the PageOut that open() gives for their file name, then close().
template <class OnText, class Open, class Close>
void BuildPages(CTAVRO3DataStructs* data, const ReportGenerationRequest& request,
                const ReportEnvironment& env, OnText&& onText, Open&& open, Close&& close)
{
    if (!data)
        return;
    FileNames names;
    for (const TAVRO3_ReportStruct* report : request.fileReports)
        onText(names.Claim(request.prefix + report->fileTag), GetFileReportHtml(report, data, env));

    if (data->stands.empty() || request.standReports.empty())
        return;
    const StandPages pages(data, request, env);
    switch (request.layout) {
    case LAYOUT_BY_STAND:
        pages.ByStand(open(names.Claim(request.prefix + QStringLiteral("Stand_Results"))));
        close();
        break;
    case LAYOUT_BY_REPORT:
        pages.ByReport(open(names.Claim(request.prefix + QStringLiteral("Stand_Results"))));
        close();
        break;
    case LAYOUT_FILE_PER_STAND:
        for (size_t j = 0; j < data->stands.size(); ++j) {
            QString part = MakeSafeFileName(data->stands[j]->name, true, true);
            if (part.isEmpty())
                part = QStringLiteral("Stand_") + QString::number(j + 1);
            pages.OfStand(open(names.Claim(request.prefix + part)), j);
            close();
        }
        break;
    case LAYOUT_FILE_PER_REPORT:
        for (const SelectedStandReport& r : request.standReports) {
            pages.OfReport(open(names.Claim(request.prefix + r.report->fileTag)), r);
            close();
        }
        break;
    default:
        break;
    }
}

}  // namespace

QString StandReportLayoutText(int layout)
{
    switch (layout) {
    case LAYOUT_BY_STAND:
        return QStringLiteral("Single file with all reports for all stands organized by stand");
    case LAYOUT_BY_REPORT:
        return QStringLiteral("Single file with all reports for all stands organized by report");
    case LAYOUT_FILE_PER_STAND:
        return QStringLiteral("Each stand in a separate file with all stand reports");
    case LAYOUT_FILE_PER_REPORT:
        return QStringLiteral("Each stand report in a separate file with all stands");
    default:
        return QString();
    }
}

QString GetFileReportHtml(const TAVRO3_ReportStruct* report, const CTAVRO3DataStructs* data,
                          const ReportEnvironment& env)
{
    if (!report)
        return QString();
    switch (report->id) {
    case 101:
        return HtmlSpeciesCodes(data, env);
    case 102:
        return HtmlKnowledgebaseList(data, env);
    case 103:
        return HtmlFileContents(data, env);
    default:
        return QString();
    }
}

QString GetStandReportHtml(const TAVRO3_ReportStruct* report, TAVRO3_StandStruct* stand,
                           const ReportEnvironment& env)
{
    if (!report)
        return QString();
    switch (report->id) {
    case 201:
        return HtmlStandData(stand, false, env);
    case 202:
        return HtmlStandTreatments(stand, false, env);
    case 203:
        return HtmlStandSummary(stand, env);
    case 204:
        return HtmlPlotDetails(stand, env);
    case kStandDebugReportId:
        return HtmlStandDebug(stand, false, env);
    default:
        return QString();
    }
}

void BuildReportPages(CTAVRO3DataStructs* data, const ReportGenerationRequest& request,
                      const ReportEnvironment& env, const ReportPageSink& sink)
{
    TextOut page;
    QString name;
    BuildPages(
        data, request, env, sink,
        [&](const QString& fileName) -> PageOut& {
            name = fileName;
            page.text.clear();
            return page;
        },
        [&] { sink(name, page.text); });
}

std::vector<ReportWriteFailure> GenerateReportFiles(CTAVRO3DataStructs* data,
                                                    const ReportGenerationRequest& request,
                                                    const ReportEnvironment& env)
{
    std::vector<ReportWriteFailure> failures;
    QString folder = request.folder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    // Stand pages go to their files as they are built, through one buffer.
    CTextFileStream file;
    FileOut out(&file);
    QString path;
    bool opened = false;
    QString error;
    BuildPages(
        data, request, env,
        [&](const QString& fileName, const QString& html) {
            const QString p = folder + fileName;
            QString why;
            if (!WriteTextFile(p, html, nullptr, &why))
                failures.push_back({p, why});
        },
        [&](const QString& fileName) -> PageOut& {
            path = folder + fileName;
            error.clear();
            opened = file.Open(path, &error);
            return out;
        },
        [&] {
            if (!opened || !file.Commit(&error))
                failures.push_back({path, error});
        });
    return failures;
}

QString UnwrittenReportsMessage(const std::vector<ReportWriteFailure>& failures)
{
    if (failures.empty())
        return QString();
    QString text = QStringLiteral("The following report files could not be written:\n\n");
    for (const ReportWriteFailure& f : failures)
        text += QStringLiteral("     - ") + f.path + QStringLiteral(": ") + f.reason + u'\n';
    return text;
}
