/*
 * Supplies what pages are assembled from: the fixed list of reports, a snapshot of the running
 * program's inputs, text helpers and the HTML frame. CurrentReportEnvironment reads the clock, the
 * version and the profile, and the head and top block take program name, version and date from
 * that snapshot, so the same snapshot gives the same frame. A page is HtmlPageStart, the content,
 * then HtmlPageEnd, in that order.
 */
#include "reports/ReportKit.h"

#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/TextOut.h"
#include "platform/Version.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Plain character pointers keep the table constant; BuildReportList converts them as Latin-1, so
// the literals must stay within that character set.
struct CatalogueEntry
{
    int id;
    bool perStand;
    const char* name;
    const char* fileTag;
    const char* description;
};

// The order here is the order in which BuildReportList appends the records. The ids and perStand
// go together: 101 to 103 are false, 201 to 204 are true.
const CatalogueEntry kCatalogue[] = {
    {101, false, "List Species Codes", "Species",
     "Lists the species and the mnemonic and numeric codes"},
    {102, false, "List All Knowledgebases", "Knowledgebases", "Lists the knowledgebase information"},
    {103, false, "List All File Contents", "Contents",
     "Lists all file contents (species codes, knowledgebases, stands)"},
    {201, true, "Stand Initial Data", "Stand_Data", "Lists the stand raw plot data"},
    {202, true, "Stand Treatment Results", "Stand_Treatments", "Lists the treatments for the stand"},
    {203, true, "TAVRO Stand Summary Results", "Stand_Summary",
     "Contains summary results from the TAVRO analysis"},
    {204, true, "TAVRO Detailed Plot Results", "Stand_Detailed",
     "Contains detailed plot-level results from the TAVRO analysis"},
};

// The document file format's version, which the top block names.
const QLatin1StringView kFileFormatVersion("1.1.0");

// "%b %d, %Y" with English month names whatever the user's locale.
QString ReportDateText(const QDate& date)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An invalid date has month 0, which would index before the start of the table. 5 March 2024
    // gives "Mar 05, 2024".
    if (!date.isValid())
        return QString();
    return QString::asprintf("%s %02d, %d", kMonths[date.month() - 1], date.day(), date.year());
}

}  // namespace

ReportEnvironment CurrentReportEnvironment()
{
    ReportEnvironment env;
    // completeBaseName drops only the last extension, so "a.b.exe" gives "a.b".
    env.programName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    env.programVersion = CVersionInfo().GetVersionString();
    env.date = Today();
    env.plotSizeUnit = GetProfileString(QStringLiteral("screen"), QStringLiteral("plot size units"),
                                        QStringLiteral("acres"));
    env.speciesSortColumn =
        GetProfileInt(QStringLiteral("settings"), QStringLiteral("species sort column"), 0);
    return env;
}

int BuildReportList(std::vector<std::unique_ptr<TAVRO3_ReportStruct>>* list)
{
    if (!list)
        return int(std::size(kCatalogue));
    for (const CatalogueEntry& e : kCatalogue) {
        auto report = std::make_unique<TAVRO3_ReportStruct>();
        report->id = e.id;
        report->perStand = e.perStand;
        report->name = QString::fromLatin1(e.name);
        report->description = QString::fromLatin1(e.description);
        report->fileTag = QString::fromLatin1(e.fileTag);
        list->push_back(std::move(report));
    }
    // The size includes records the list held before the call: a list that came with 2 returns 9.
    return int(list->size());
}

QString MakeSafeFileName(const QString& name, bool dots, bool blanks)
{
    QString s = name;
    s.remove(u'<');
    s.remove(u'>');
    s.replace(u':', u'_');
    s.remove(u'"');
    s.replace(u'/', u'-');
    s.replace(u'\\', u'-');
    s.replace(u'|', u'-');
    s.remove(u'?');
    s.remove(u'*');
    s.remove(u'\'');
    if (dots)
        s.replace(u'.', u'_');
    // Only the space character is matched, so a tab is removed below rather than turned into "_".
    if (blanks)
        s.replace(u' ', u'_');
    // Line breaks, tabs and other control characters have no place in a name.
    s.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return s;
}

QString JoinNames(const QStringList* names)
{
    QString out;
    if (!names)
        return out;
    const qsizetype n = names->size();
    for (qsizetype i = 0; i < n; ++i) {
        // Only the last name gets " and ". With three names, i = 1 adds ", " and i = 2 adds " and
        // "; with two, i = 1 is already the last.
        if (i > 0)
            out += (i == n - 1) ? QLatin1StringView(" and ") : QLatin1StringView(", ");
        out += (*names)[i];
    }
    return out;
}

QString HtmlEscape(const QString& text)
{
    return HtmlEscapeText(text);
}

QString LostCharactersMessage(const QString& heading, const QStringList& fields)
{
    if (fields.isEmpty())
        return QString();
    // This break and the one that starts each field line together leave a blank line under the
    // heading.
    QString text = heading + u'\n';
    for (const QString& field : fields)
        text += QStringLiteral("\n     - ") + field;
    return text;
}

QString HtmlHead(const QString& title, const ReportEnvironment& env)
{
    QString s = QStringLiteral("<HEAD>\n");
    // The title only decides whether the line is written; the text on the page is fixed.
    if (!title.isEmpty())
        s += QStringLiteral("   <TITLE>TAVRO-3 Report</TITLE> \n");
    // The program name comes from a file name, which may hold characters such as &, and it stands
    // inside a quoted attribute, so it is escaped.
    s += QStringLiteral("   <META NAME=\"author\" CONTENT=\"") + HtmlEscape(env.programName) +
         QStringLiteral(" (version: ") + env.programVersion + QStringLiteral(")\"> \n");
    // The pages are written in this 8-bit character set; other characters
    // are character references.
    s += QStringLiteral(
        "   <META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\"> \n");
    s += QStringLiteral(
        "   <BASEFONT face=\"Times New Roman\" size=3> \n"
        "   <STYLE TYPE=\"text/css\">  \n"
        "      H1    { font-size: 20pt; font-face: Times New Roman, sans-serif; font-weight: bold; font-style: normal }  \n"
        "      H2    { font-size: 18pt; font-face: Times New Roman, sans-serif; font-weight: bold; font-style: normal }  \n"
        "      H3    { font-size: 16pt; font-face: Times New Roman, sans-serif; font-weight: bold; font-style: normal }  \n"
        "      H4    { font-size: 14pt; font-face: Times New Roman, sans-serif; font-weight: bold; font-style: normal }  \n"
        "      H5    { font-size: 12pt; font-face: Times New Roman, sans-serif; font-weight: bold; font-style: normal }  \n"
        "      H6    { font-size: 8pt; font-face: Arial, sans-serif; font-weight: normal }  \n"
        "      TOP   { font-size: 10pt; font-face: Arial, sans-serif; font-weight: normal }  \n"
        "      P     { font-size: 12pt; font-face: Times New Roman, sans-serif; font-weight: normal }  \n"
        "      CITE  { font-size: 12pt; font-face: Times New Roman, sans-serif; font-weight: normal; font-style: italics; margin-left: 1em; text-indent: -2em} \n"
        "      TABLE { font-size: 10pt; font-face: Arial, sans-serif; }  \n"
        "      TH    { text-align=left; }  \n"
        "      #wrap { width:7.5in; margin:0.5in; padding:0; }  \n"
        "   </STYLE>  \n"
        "</HEAD> \n\n");
    return s;
}

QString HtmlTop(const ReportEnvironment& env)
{
    // An invalid env.date leaves the date blank, because ReportDateText then returns an empty
    // string.
    return QStringLiteral("<A NAME=\"top\" ID=\"top\"></A>\n<TOP>\n   Generated by: <B>") +
           HtmlEscape(env.programName) + QStringLiteral("</B> (version: ") + env.programVersion +
           QStringLiteral(")<BR>\n   File version: <B>") + kFileFormatVersion +
           QStringLiteral("</B><BR>\n   Report date: <B>") + ReportDateText(env.date) +
           QStringLiteral("</B><BR><BR>\n</TOP>\n\n");
}

QString HtmlPageStart(const QString& title, const ReportEnvironment& env)
{
    // HTML and BODY are left open here; HtmlPageEnd closes them after the page's content.
    return QStringLiteral("<HTML>\n") + HtmlHead(title, env) + QStringLiteral("<BODY> \n") +
           HtmlTop(env);
}

QString HtmlPageEnd()
{
    return QStringLiteral("</BODY>\n</HTML>\n");
}
