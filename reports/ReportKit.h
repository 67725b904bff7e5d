#pragma once
// What every report page shares: the report catalogue, the inputs a page
// reads besides the data (program, date, profile values, font), file-name
// parts, English name lists, the page head and top block, and the escaping
// of user text.

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One entry of the report catalogue.
struct TAVRO3_ReportStruct
{
    int id = 0;              // file reports 101 to 103, stand reports 201 to 204
    bool perStand = false;   // one section per stand rather than one page
    QString name;
    QString description;
    QString fileTag;         // names the report in its output file name
};

// The report that lays a stand's model run open; not in the catalogue.
constexpr int kStandDebugReportId = 666;

// Everything a page reads besides the data, so a page is fixed by its inputs.
struct ReportEnvironment
{
    QString programName;                  // the program file's name without folder and extension
    QString programVersion;               // "%d.%d.%d.%d"
    QDate date;                           // the report date
    QString plotSizeUnit = QStringLiteral("acres");
    int speciesSortColumn = 0;
    QString fontFace = QStringLiteral("Arial");  // face of every table cell
};

// The running program, today's date and the profile's values.
ReportEnvironment CurrentReportEnvironment();

// Appends one new record per catalogue entry, in catalogue order, and returns
// the list's size; without a list allocates nothing and returns the
// catalogue's size.
int BuildReportList(std::vector<std::unique_ptr<TAVRO3_ReportStruct>>* list);

// The name fit to be part of a file name: characters a file name cannot hold
// and control characters removed or replaced; dots and blanks become "_" when
// their flags are set.
QString MakeSafeFileName(const QString& name, bool dots, bool blanks);

// "a", "a and b", "a, b and c"; empty for no list.
QString JoinNames(const QStringList* names);

// User text for an HTML page: & < > and " as entities, and each character
// that the page's 8-bit character set lacks as a numeric character reference
// of its code point ("&#26862;").
QString HtmlEscape(const QString& text);

// The warning after writing a file whose fields lost characters: the heading,
// then the fields one a line, as the document's save lists them. Empty
// without fields.
QString LostCharactersMessage(const QString& heading, const QStringList& fields);

// The page head; the TITLE line is written only for a non-empty title.
QString HtmlHead(const QString& title, const ReportEnvironment& env);
// The top block with the "top" anchor, the program and the report date.
QString HtmlTop(const ReportEnvironment& env);
// "<HTML>", the head, "<BODY>" and the top block.
QString HtmlPageStart(const QString& title, const ReportEnvironment& env);
// "</BODY>" and "</HTML>".
QString HtmlPageEnd();
