/*
 * Turns the selected reports into HTML pages and hands each one over under a file name. BuildPages
 * decides which pages exist and in which order: file reports first, then the stand pages in the
 * chosen layout. It reaches its output through an open and a close function, so the same walk can
 * fill a string, a byte buffer or files on disk. The pages of a run share one output object, so a
 * page has to be closed before the next is opened. When files are written, a failed page is
 * recorded and the run goes on.
 */
#include "reports/ReportGeneration.h"

#include "model/DataStructs.h"
#include "platform/TextFile.h"
#include "platform/TextOut.h"
#include "reports/DataListings.h"
#include "reports/DebugReport.h"
#include "reports/ReportKit.h"
#include "reports/ReportParts.h"
#include "reports/StandRunMemo.h"
#include "reports/ResultReports.h"

#include <QFile>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

const QLatin1StringView kHtml(".html");
// "List All File Contents" in the catalogue.
constexpr int kFileContentsReportId = 103;
const QLatin1StringView kSectionEnd("<CENTER><A HREF=\"#top\">return to top</A></CENTER><HR>\n\n\n\n");
// Opens the list that kListEnd closes, so the two have to be used as a pair.
const QLatin1StringView kContentsStart("<H2>Contents: </H2>\n<UL>\n");
const QLatin1StringView kListEnd("</UL>\n\n<HR>\n\n");
// Bytes of a page gathered before they go to its file.
constexpr qsizetype kReportChunk = 1 << 20;

// base, cut at its end by whole characters where needed, followed by tail,
// in no more than kMaxFileNameBytes of UTF-8.
QString FitFileName(const QString& base, const QString& tail)
{
    // The tail is never cut, so the number and the extension survive and the base gets what is
    // left. With room for 5 bytes, "abé€" keeps "abé": 1 + 1 + 2 bytes fit, and the 3 bytes of the
    // last character would make 7.
    const qsizetype room = kMaxFileNameBytes - tail.toUtf8().size();
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < base.size()) {
        const char16_t c = base[end].unicode();
        const bool pair = QChar::isHighSurrogate(c) && end + 1 < base.size() &&
                          QChar::isLowSurrogate(base[end + 1].unicode());
        // The length in UTF-8: 4 for a surrogate pair, 1 below 0x80, 2 below 0x800, otherwise 3. A
        // surrogate without its partner is counted as 3.
        const qsizetype size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + size > room)
            break;
        bytes += size;
        // A pair is stepped over as a whole, so the cut cannot fall between its halves.
        end += pair ? 2 : 1;
    }
    return base.left(end) + tail;
}

// Hands out file names, each once per run, each short enough to be a file's name.
class FileNames
{
public:
    QString Claim(const QString& base)
    {
        // Names are compared in lower case, because "Oak.html" and "oak.html" are one file where
        // the file system ignores case. The second of them becomes "oak_2.html"; the name handed
        // out keeps its own case.
        QString name = FitFileName(base, kHtml);
        // The number belongs to the tail, so the base is shortened further to make room for it.
        // Adding it to the base instead would let a long name lose the number in the cut, and the
        // loop would not end.
        for (int n = 2; m_used.contains(name.toLower()); ++n)
            name = FitFileName(base, QLatin1Char('_') + QString::number(n) + kHtml);
        m_used.insert(name.toLower());
        return name;
    }

private:
    QSet<QString> m_used;
};

// "<A HREF="#stand<j>report<i>">" + escaped text + "</A></LI>" at the given indent.
void SectionLink(CTextOut& out, const char* indent, size_t stand, int report, const QString& text)
{
    // The target has to be spelled like the anchor that StandPages::Section writes: stand 2 and
    // report 5 give "#stand2report5".
    out << indent << "<LI><A HREF=\"#stand";
    out.AddInt(qint64(stand));
    out << "report";
    out.AddInt(report);
    out << "\">";
    out.AddEscaped(text);
    out << "</A></LI>\n";
}

// "   <LI><A HREF="#<kind><index>"><escaped name></A></LI>" and a line feed.
void ListEntry(CTextOut& out, const char* kind, size_t index, const QString& name)
{
    // Leads to the anchors that the page methods write with SectionAnchor, which has to get the
    // same kind and index.
    out << "   <LI><A HREF=\"#" << kind;
    out.AddInt(qint64(index));
    out << "\">";
    out.AddEscaped(name);
    out << "</A></LI>\n";
}

using PageOut = CTextOut;

// The files that pages replace, freed on a thread of its own: freeing an old
// file's blocks waits on the disk (a millisecond or more a file once it has
// left the page cache), which the pages after it need not wait for. Each old
// file is held open by a descriptor while its name is replaced, so that the
// replacement only moves names; the last close, here, frees the file.
class OldFileReleaser
{
public:
    OldFileReleaser() = default;
    OldFileReleaser(const OldFileReleaser&) = delete;
    OldFileReleaser& operator=(const OldFileReleaser&) = delete;
    // Frees the rest and waits for it.
    ~OldFileReleaser()
    {
        // The first held file starts the thread, so without one there is nothing to wait for.
        if (!m_thread.joinable())
            return;
        {
            // Setting the flag under the lock keeps Run from testing it just before the change and
            // then sleeping through the wake-up.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    // The file under the path, held: a descriptor, or -1 when there is none.
    static int Hold(const QString& path)
    {
#ifdef O_PATH
        // O_PATH gives a reference to the file without opening it for reading or writing, which is
        // enough to keep its blocks in being. O_CLOEXEC keeps the descriptor out of programs
        // started meanwhile.
        return ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
#else
        (void)path;
        // Without O_PATH nothing is held, and Release ignores the -1. The old file is then freed
        // as part of the replacement itself.
        return -1;
#endif
    }

    // Lets a held file go.
    void Release(int fd)
    {
        // From here on the descriptor belongs to this object, which closes it; the caller must not
        // use it again.
        if (fd < 0)
            return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_held.push_back(fd);
            // Started at the first real descriptor, so a run that replaces no files needs no
            // thread. The entry is already queued, so Run finds it at its first test.
            if (!m_thread.joinable())
                m_thread = std::thread([this] { Run(); });
        }
        m_wake.notify_one();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            // The condition is tested before sleeping and after every wake-up, so neither an entry
            // queued earlier nor a wake-up without cause does harm.
            m_wake.wait(lock, [this] { return m_done || !m_held.empty(); });
            // An empty queue at this point means that m_done is set. The queue is tested rather
            // than the flag, so descriptors still waiting at the end are closed before the thread
            // leaves.
            if (m_held.empty())
                return;
            const int fd = m_held.front();
            m_held.pop_front();
            // The close may wait on the disk. Giving up the lock for it lets Release queue the
            // next file without waiting.
            lock.unlock();
            ::close(fd);
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Descriptors waiting to be closed, oldest first. This queue and m_done are shared between the
    // two threads and are touched only under m_mutex.
    std::deque<int> m_held;
    bool m_done = false;
    std::thread m_thread;
};

// Writes the stand pages of all four layouts. They share Section and differ in how the loops over
// stands and reports are nested and in the list at the top. The object keeps references to the
// stands, the request and the environment, so these must outlive it and the stands must not be
// added to or removed meanwhile.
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
        // The heading starts with what the page is organized by: stand A and report R read "A:  R"
        // in the two layouts by stand and "R:  A" in the other two.
        const bool byStand =
            m_request.layout == LAYOUT_BY_STAND || m_request.layout == LAYOUT_FILE_PER_STAND;
        // The anchor names both stand and report in every layout, so it stays unique in a page
        // that holds many of each.
        out << "<A NAME=\"stand";
        out.AddInt(qint64(j));
        out << "report";
        out.AddInt(r.index);
        out << "\"></A>\n";
        out << "<H2>" << (byStand ? label : name) << ":  " << (byStand ? name : label) << "</H2>\n";
        WriteStandReportHtml(out, r.report, stand, m_env);
        out << kSectionEnd;
        if (m_request.layout != LAYOUT_FILE_PER_STAND)
            out << "\n\n";
    }

    // The page frame's start.
    QString PageStart() const
    {
        return HtmlPageStart(QStringLiteral("TAVRO-3 stand reports"), m_env);
    }

    void ByStand(PageOut& out) const
    {
        out << PageStart() << "<H1>Stand Reports</H1>\n\n";
        // The list depends on the outer level, here the stands. With a single stand the sections
        // follow directly, however many reports are selected.
        if (m_stands.size() > 1) {
            out << kContentsStart;
            for (size_t j = 0; j < m_stands.size(); ++j) {
                ListEntry(out, "stand", j, m_stands[j]->name);
                out << "   <UL>\n";
                for (const SelectedStandReport& r : m_request.standReports)
                    SectionLink(out, "      ", j, r.index, r.report->name);
                out << "   </UL>\n";
            }
            out << kListEnd;
        }
        for (size_t j = 0; j < m_stands.size(); ++j) {
            // Target of the stand's own entry in the list; the entries nested below it lead to the
            // anchors inside Section.
            out << SectionAnchor("stand", j);
            for (const SelectedStandReport& r : m_request.standReports)
                Section(out, j, r);
        }
        out << HtmlPageEnd();
    }

    void ByReport(PageOut& out) const
    {
        out << PageStart() << "<H1>Stand Reports</H1>\n\n";
        // Reports are the outer level here, so their number decides whether there is a list.
        if (m_request.standReports.size() > 1) {
            out << kContentsStart;
            for (const SelectedStandReport& r : m_request.standReports) {
                // Uses r.index, not the position within the selection, just as the anchor below
                // does. The two therefore agree when some reports are not selected.
                ListEntry(out, "report", size_t(r.index), r.report->name);
                out << "   <UL>\n";
                for (size_t j = 0; j < m_stands.size(); ++j)
                    SectionLink(out, "      ", j, r.index, m_stands[j]->name);
                out << "   </UL>\n";
            }
            out << kListEnd;
        }
        for (const SelectedStandReport& r : m_request.standReports) {
            out << SectionAnchor("report", size_t(r.index));
            for (size_t j = 0; j < m_stands.size(); ++j)
                Section(out, j, r);
        }
        out << HtmlPageEnd();
    }

    void OfStand(PageOut& out, size_t j) const
    {
        out << PageStart() << "<H1>" << StandLabel(m_stands[j]->name) << "</H1>\n";
        if (m_request.standReports.size() > 1) {
            out << kContentsStart;
            for (const SelectedStandReport& r : m_request.standReports)
                SectionLink(out, "   ", j, r.index, r.report->name);
            out << kListEnd;
        }
        // Section gets the stand's real position although the file holds one stand, so its anchors
        // match the links written above with the same j.
        for (const SelectedStandReport& r : m_request.standReports)
            Section(out, j, r);
        out << HtmlPageEnd();
    }

    void OfReport(PageOut& out, const SelectedStandReport& r) const
    {
        out << PageStart() << "<H1>";
        out.AddEscaped(r.report->name);
        out << "</H1>\n\n";
        if (m_stands.size() > 1) {
            // A stand has one section in this page, so a flat list leading to the stand anchors is
            // enough.
            out << "<H2>Stand List: </H2>\n<UL>\n";
            for (size_t j = 0; j < m_stands.size(); ++j)
                ListEntry(out, "stand", j, m_stands[j]->name);
            out << kListEnd;
        }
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
    // Nothing below refers to this object by name. It is here for its lifetime, which covers every
    // page of the build, so it has to be created before the first page and must not be moved into
    // a narrower scope.
    const StandRunMemo runs;
    // Shared by file reports and stand pages, so a stand whose name equals a report's tag gets a
    // numbered file instead of replacing that report.
    FileNames names;
    for (const TAVRO3_ReportStruct* report : request.fileReports) {
        const QString name = names.Claim(request.prefix + report->fileTag);
        if (report->id == kFileContentsReportId) {
            // The whole file's listing grows with the stands: streamed too.
            WriteFileContents(open(name), data, env);
            close();
        } else {
            onText(name, GetFileReportHtml(report, data, env));
        }
    }

    // The file reports have been handed over by now. With no stands or no stand reports selected,
    // the build ends here instead of making an empty page.
    if (data->stands.empty() || request.standReports.empty())
        return;
    const StandPages pages(data, request, env);
    switch (request.layout) {
    case LAYOUT_BY_STAND:
        // As the argument, open runs before the page is written, and close then hands the page on.
        // The next open clears the shared output, so the close must not be left out.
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
            // A stand whose name leaves nothing for a file name is numbered from 1, so position 0
            // gives "Stand_1". Stands with equal names need no care here, as Claim keeps them
            // apart.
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

// BuildPages with the file reports' text written into the page's output too.
template <class Open, class Close>
void BuildStreamedPages(CTAVRO3DataStructs* data, const ReportGenerationRequest& request,
                        const ReportEnvironment& env, Open& open, Close& close)
{
    // Both functions are used twice, in the lambda for finished text and inside BuildPages for
    // streamed pages. They are taken by reference so that both uses work on the same output and
    // file.
    BuildPages(
        data, request, env,
        [&](const QString& fileName, const QString& html) {
            open(fileName) << html;
            close();
        },
        open, close);
}

}  // namespace

QString StandReportLayoutText(int layout)
{
    // A value outside the four layouts gives an empty text, and BuildPages writes no stand pages
    // for it.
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
    // An id without a case gives an empty text. BuildPages does not come here for 103, since it
    // streams that listing; the case serves callers that want it as one string.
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
    // Collects in a string what the writing function puts out, so both forms of a report come from
    // the same code.
    CStringOut out;
    WriteStandReportHtml(out, report, stand, env);
    return out.text;
}

void WriteStandReportHtml(CTextOut& out, const TAVRO3_ReportStruct* report,
                          TAVRO3_StandStruct* stand, const ReportEnvironment& env)
{
    if (!report)
        return;
    // An unknown id writes nothing; a page then shows the section's heading and its link back to
    // the top.
    switch (report->id) {
    case 201:
        WriteStandData(out, stand, false, env);
        break;
    case 202:
        WriteStandTreatments(out, stand, false, env);
        break;
    case 203:
        WriteStandSummary(out, stand, env);
        break;
    case 204:
        WritePlotDetails(out, stand, env);
        break;
    case kStandDebugReportId:
        // Built as a complete string before it is written, unlike the cases above. Standalone is
        // false because the text goes inside a page that already has its frame.
        out << HtmlStandDebug(stand, false, env);
        break;
    default:
        break;
    }
}

void BuildReportPages(CTAVRO3DataStructs* data, const ReportGenerationRequest& request,
                      const ReportEnvironment& env, const ReportPageSink& sink)
{
    // One string serves all streamed pages and is cleared at each open, so a sink that wants to
    // keep the text must take a copy, not a reference.
    CStringOut page;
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

void BuildReportPageBytes(CTAVRO3DataStructs* data, const ReportGenerationRequest& request,
                          const ReportEnvironment& env, const ReportPageBytesSink& sink)
{
    CByteSink page;
    QString name;
    auto open = [&](const QString& fileName) -> PageOut& {
        name = fileName;
        page.Clear();
        return page;
    };
    // The view points into the shared buffer and holds only during the call; the next open clears
    // the bytes behind it.
    auto close = [&] { sink(name, page.View()); };
    BuildStreamedPages(data, request, env, open, close);
}

std::vector<ReportWriteFailure> GenerateReportFiles(CTAVRO3DataStructs* data,
                                                    const ReportGenerationRequest& request,
                                                    const ReportEnvironment& env)
{
    std::vector<ReportWriteFailure> failures;
    QString folder = request.folder;
    // An empty folder stays empty, which makes the paths relative to the current directory. "out"
    // and "out/" lead to the same file names.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    // Every page goes to its file as it is built, as bytes, through one buffer
    // that the run reuses. A report can be made again, so its files are
    // replaced whole (never left half written under their names) but not
    // synced to the disk one by one.
    CTextFileStream file;
    CByteSink out;
    // The callback writes to file by reference, so file has to be declared before out and thereby
    // outlives it.
    out.SetSpill(kReportChunk, [&](QByteArrayView bytes) { file.WriteBytes(bytes); });
    QString path;
    bool opened = false;
    QString error;
    auto open = [&](const QString& fileName) -> PageOut& {
        path = folder + fileName;
        // Reset for each page, so the reason of an earlier failure is not reported again for this
        // one.
        error.clear();
        out.Clear();
        // A failed open does not stop the run: the page is still built, and close records the
        // failure from opened and error.
        opened = file.Open(path, &error, CTextFileStream::Sync::None);
        return out;
    };
    // On return its destructor waits for the remaining closes, so no replaced file is still held
    // once the caller goes on.
    OldFileReleaser oldFiles;
    auto close = [&] {
        // Sends on what has not filled a chunk yet. Without it the end of the page, or the whole
        // of a small one, would be missing when the file is committed.
        out.SpillNow();
        // Has to come before Commit, after which the path leads to the new file and the old one
        // can no longer be reached by name.
        const int old = opened ? OldFileReleaser::Hold(path) : -1;
        // When the open failed, Commit is not called, and error still holds the reason that Open
        // gave.
        if (!opened || !file.Commit(&error))
            failures.push_back({path, error});
        // Follows Commit so that the old file stays held while its name is replaced. It runs after
        // a failed commit too, so the descriptor is closed in either case.
        oldFiles.Release(old);
    };
    BuildStreamedPages(data, request, env, open, close);
    return failures;
}

QString UnwrittenReportsMessage(const std::vector<ReportWriteFailure>& failures)
{
    // An empty text tells the caller that there is nothing to report. Otherwise the failures are
    // listed one to a line, in the order in which the pages were built.
    if (failures.empty())
        return QString();
    QString text = QStringLiteral("The following report files could not be written:\n\n");
    for (const ReportWriteFailure& f : failures)
        text += QStringLiteral("     - ") + f.path + QStringLiteral(": ") + f.reason + u'\n';
    return text;
}
