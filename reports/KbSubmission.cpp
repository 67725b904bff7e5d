/*
 * Builds the submission page as one string; writing it to disk is a separate call.
 * KbSubmissionHtml puts the heading, the sender's details and the parameter table into the visible
 * page and appends the KbSubmissionFileText block after the closing tag. Comparison with an expert
 * knowledgebase needs both mode 1 and an expert record, and the page and the table each test this
 * for themselves. Names and descriptions are treated in two ways: HTML escaping for the visible
 * page, and replacement of line breaks and comment ends for the embedded text. Both knowledgebases
 * are only read.
 */
#include "reports/KbSubmission.h"

#include "model/Records.h"
#include "model/RowColumns.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "reports/ReportGrid.h"
#include "reports/ReportKit.h"
#include "reports/ReportParts.h"

#include <QFileInfo>

namespace {

// Placeholders: the keepers replace them with their own names and addresses.
const KbSubmitRecipient kRecipients[kKbSubmitRecipientCount] = {
    {QStringLiteral("Model keeper (placeholder)"), QStringLiteral("kb-keeper@example.org")},
    {QStringLiteral("Knowledgebase reviewer (placeholder)"),
     QStringLiteral("kb-review@example.org")},
};

constexpr COLORREF kRed = ColorRef(255, 0, 0);

using KbColumn = RowColumn<TAVRO3_KbSpeciesStruct>;

// The columns of the parameter table after the species.
const std::vector<const KbColumn*>& Columns()
{
    // Built on the first call and shared afterwards. The order matters to ParameterTable: entry c
    // of this list is grid column c + 1, because column 0 holds the species.
    static const auto columns = ColumnsIn(kKbColumns, ColumnPlace::Submission);
    return columns;
}

// A rank or count, else a probability or coefficient.
bool Whole(const KbColumn& column)
{
    // Decided by the type of the stored member, not by the column's format, so the cast in
    // ReplacedText is applied to integer members alone.
    return column.member.type == FieldType::Int;
}

// The expert's value that a row's value replaces, in the reports' format.
QString ReplacedText(const KbColumn& column, double value)
{
    // RowColumnValue hands over integers as double too, so they are cast back before an integer
    // format is applied: a rank read as 3.0 is formatted as the int 3.
    const QString format = QString::fromLatin1(column.reportFormat);
    return Whole(column) ? FormatInt(format, int(value)) : FormatDouble(format, value);
}

// The text is put in as it stands, so free text has to be escaped by the caller first, as
// ComparedLine does.
QString Struck(const QString& text)
{
    return QStringLiteral("<STRIKE>") + text + QStringLiteral("</STRIKE>");
}

// A name or description inside the HTML comment: only the two sequences that
// would end the comment are changed.
QString CommentSafe(QString text)
{
    // Neither replacement creates the other's sequence, so their order is free. A name "a-->b" is
    // written "a-- >b" and keeps that extra space when it is read back.
    text.replace(QLatin1StringView("--!>"), QLatin1StringView("--! >"));
    text.replace(QLatin1StringView("-->"), QLatin1StringView("-- >"));
    return text;
}

// The name on one line, as the document file keeps it.
QString StoredName(QString name)
{
    // Each character is replaced on its own, so a CR LF pair leaves two spaces and the length
    // stays the same.
    name.replace(u'\r', u' ');
    name.replace(u'\n', u' ');
    return name;
}

// Line breaks as "<BR>", as the document file keeps a description; the
// document reader turns them back into line breaks.
QString StoredDescription(QString text)
{
    // The pair has to go first: replacing the line feed alone would leave a stray carriage return
    // before the break tag. A carriage return without a line feed is kept.
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView("<BR>"));
    text.replace(u'\n', QLatin1StringView("<BR>"));
    return text;
}

// Escaped for the page, each line break shown as one.
QString HtmlWithBreaks(const QString& text)
{
    // Escaping comes first. The other way round, the inserted break tags would be escaped as well
    // and show up as text.
    return StoredDescription(HtmlEscape(text));
}

bool LosesCharacters(const QString& text)
{
    // EncodeAnsi is called just for its count of characters without a byte; the encoded bytes are
    // dropped.
    int lost = 0;
    EncodeAnsi(text, &lost);
    return lost > 0;
}

// "Name: <B>name</B><BR>", or with the expert's text struck through before it.
QString ComparedLine(const char* label, const QString& value, bool compare, const QString& expert)
{
    // The label is written unchanged, while both texts are escaped here. They are compared before
    // escaping and exactly, so a difference in case or spacing counts. Expert "Oak" and value
    // "Oaks" give a struck Oak, three spaces and a bold Oaks; equal texts give the bold value
    // alone.
    QString s = QLatin1StringView(label);
    if (compare && expert != value)
        s += Struck(HtmlEscape(expert)) + QStringLiteral("   ");
    return s + QStringLiteral("<B>") + HtmlEscape(value) + QStringLiteral("</B><BR>\n");
}

// Works in two passes: first this knowledgebase's rows in their own order, then the expert rows
// that have no counterpart. Rows are paired by species symbol, not by position. A single cell is
// red when it holds struck text, a whole row when its species is on one side only.
QString ParameterTable(const KbSubmission& sub, const ReportEnvironment& env)
{
    const TAVRO3_KnowledgebaseStruct* kb = sub.knowledgebase;
    const TAVRO3_KnowledgebaseStruct* expert = sub.mode == 1 ? sub.expert : nullptr;
    CReportGrid grid(env);
    grid.Start(1, QStringLiteral("Species"));
    for (const KbColumn* column : Columns())
        grid.AddColumn(QString::fromUtf8(column->titles[int(ColumnPlace::Submission)]));

    const ColumnPlace place = ColumnPlace::Submission;
    for (const auto& row : kb->rows) {
        // Without a species there is neither a label nor a symbol to pair by, so the row is left
        // out.
        if (!row->species)
            continue;
        const int r = grid.AppendRow();
        grid.SetItemText(r, 0, SpeciesLabel(row->species));
        for (int c = 0; c < int(Columns().size()); ++c) {
            const KbColumn& column = *Columns()[c];
            // A column that has no value in this row gets an empty format, and the comparison
            // below passes over the same column.
            const QString format =
                RowColumnHasValue(column, *row) ? RowColumnValueFormat(column, place) : QString();
            grid.SetItemValue(r, c + 1, format, RowColumnValue(column, *row));
        }
        if (!expert)
            continue;
        // Null means the expert has no such species: the row is an addition, red as a whole and
        // without struck values.
        const TAVRO3_KbSpeciesStruct* theirs = expert->rowsBySymbol.value(row->species->symbol);
        if (!theirs) {
            grid.SetRowTextRed(r);
            continue;
        }
        for (int c = 0; c < int(Columns().size()); ++c) {
            const KbColumn& column = *Columns()[c];
            if (!RowColumnHasValue(column, *row))
                continue;
            const double mine = RowColumnValue(column, *row);
            const double old = RowColumnValue(column, *theirs);
            // This text takes the place of the number set above, since a format and a value cannot
            // carry a struck part. In an integer column, an old 2 and a new 3 read as a struck 2,
            // three spaces and 3.
            QString text = RowColumnText(column, *row, place);
            if (mine != old)  // exact; a not-a-number always differs
                text = Struck(ReplacedText(column, old)) + QStringLiteral("   ") + text;
            grid.SetItemText(r, c + 1, text);
            // The colour follows from the finished text, so it cannot disagree with what the cell
            // shows.
            if (text.contains(QLatin1StringView("<STRIKE>")))
                grid.SetItemFgColour(r, c + 1, kRed);
        }
    }
    if (expert) {
        // Species the expert knowledgebase has and this one lacks.
        for (const auto& theirs : expert->rows) {
            // Shared species were compared in the first pass, so what remains are those the
            // proposal would remove. They go to the end of the table with label and values struck.
            if (!theirs->species || kb->rowsBySymbol.contains(theirs->species->symbol))
                continue;
            const int r = grid.AppendRow();
            grid.SetItemText(r, 0, Struck(SpeciesLabel(theirs->species)));
            for (int c = 0; c < int(Columns().size()); ++c) {
                const KbColumn& column = *Columns()[c];
                grid.SetItemText(r, c + 1, Struck(RowColumnText(column, *theirs, place)));
            }
            grid.SetRowTextRed(r);
        }
    }
    return grid.Html(HtmlEscape(sub.name) + QStringLiteral(" species parameters"));
}

}  // namespace

const KbSubmitRecipient& KbSubmitRecipientAt(int index)
{
    // An index out of range, such as -1 or 2, gives the first recipient instead of reading outside
    // the array.
    return kRecipients[index >= 0 && index < kKbSubmitRecipientCount ? index : 0];
}

QString KbSubmissionFileText(const TAVRO3_KnowledgebaseStruct* kb, const QString& name,
                             const QString& description)
{
    if (!kb)
        return QString();
    QString s = QStringLiteral(
        "<!--knowledgebase file contents----------------------------------\n\n"
        "[Heading]\n"
        "File Type=\"TAVRO-3\"\n"
        "Version=\"1.0.8\"\n"
        "TAVRO-3 Version=\"3.0.0.6\"\n"
        "Knowledgebase count=1\n");
    // The column list and the delimiter come from the same table definition that AppendRowText
    // uses below, so the heading describes the rows as they are written.
    s += QString::fromUtf16(kKbRowTable.listKey) + QStringLiteral("=\"") +
         ColumnListText(kKbRowTable) + QStringLiteral("\"\n");
    s += QString::fromUtf16(kKbRowTable.delimiterKey) + QStringLiteral("=\"") +
         QString::fromUtf16(kRowDelimiter) + QStringLiteral("\"\n\n[Knowledgebase0]\n");
    // Line breaks are replaced first, so the search for comment ends sees the text in its final
    // form.
    s += QStringLiteral("Name=\"") + CommentSafe(StoredName(name)) + QStringLiteral("\"\n");
    s += QStringLiteral("Description=\"") + CommentSafe(StoredDescription(description)) +
         QStringLiteral("\"\n");
    // Counts the rows without a species too, because the numbers below are row positions. With
    // three rows and no species in the middle one, the count is 3 and the entries are Species0 and
    // Species2.
    s += QStringLiteral("Species count=") + FormatInt(QStringLiteral("%d"), int(kb->rows.size())) +
         u'\n';
    for (size_t i = 0; i < kb->rows.size(); ++i) {
        const TAVRO3_KbSpeciesStruct& row = *kb->rows[i];
        if (!row.species)
            continue;  // its number is skipped, as the document writer does
        s += QStringLiteral("Species") + QString::number(i) + QStringLiteral("=\"");
        AppendRowText(&s, kKbRowTable, row);
        s += QStringLiteral("\"\n");
    }
    s += QStringLiteral("\n-----------------------------------knowledgebase file contents-->\n");
    return s;
}

QString KbSubmissionLostMessage(const QString& name, const QString& description)
{
    // The raw texts can be tested, since the replacements made for the embedded text put in plain
    // ASCII only.
    QStringList fields;
    if (LosesCharacters(name))
        fields.append(QStringLiteral("Knowledgebase name"));
    if (LosesCharacters(description))
        fields.append(QStringLiteral("Knowledgebase description"));
    return LostCharactersMessage(
        QStringLiteral("The page was written, but some characters cannot be stored in the "
                       "knowledgebase text it carries for loading and were written there as \"?\" "
                       "in these fields:"),
        fields);
}

QString KbSubmissionHtml(const KbSubmission& sub, const ReportEnvironment& env)
{
    if (!sub.knowledgebase)
        return QString();
    // Mode 1 without an expert record is written as a new submission. The expert pointer is
    // followed only where this is true.
    const bool replace = sub.mode == 1 && sub.expert;
    QString s = QStringLiteral("<HTML>\n") + HtmlHead(QStringLiteral("Submit Expert Knowledgebase"), env) +
                QStringLiteral("<BODY> \n");
    if (replace)
        s += QStringLiteral("<H1>Modify the existing '") + HtmlEscape(sub.expert->name) +
             QStringLiteral("' knowledgebase</H1>\n\n");
    else
        s += QStringLiteral("<H1>Submit a new expert knowledgebase</H1>\n\n");
    s += QStringLiteral(
        "<P>\n"
        "   This HTML page summarizes the current knowledgebase for submission as a new expert knowledgebase.  \n"
        "   This report should be emailed to the recipients listed below.  \n"
        "   It would be most helpful if the HTML file is sent as an attachment to the email and not embedded in the message.  \n"
        "</P>\n\n");
    // The addresses are joined twice, with "; " for the mail link and with " and " for the words
    // shown. One address gives no separator.
    s += QStringLiteral("<P>Attach this file to an email sent to <A HREF=\"mailto:") +
         sub.addresses.join(QLatin1StringView("; ")) + QStringLiteral("\">") +
         sub.addresses.join(QLatin1StringView(" and ")) + QStringLiteral("</A>.  </P>\n\n");
    s += QStringLiteral("Submitted by: <B>") + HtmlEscape(sub.submitter) + QStringLiteral("</B><BR>\n");
    s += QStringLiteral("Contact information: <B>") + HtmlEscape(sub.contact) +
         QStringLiteral("</B><BR>\n");
    s += QStringLiteral("Explanation/Justification: <B>") + HtmlWithBreaks(sub.explanation) +
         QStringLiteral("</B><BR>\n");
    if (replace)
        s += QStringLiteral("Replacement for existing knowledgebase: <B>") +
             HtmlEscape(sub.expert->name) + QStringLiteral("</B><BR>\n");
    s += QStringLiteral("<BR>\n\n");
    // The arguments are evaluated even when nothing is compared, so the condition is needed to
    // keep a null expert from being followed.
    s += ComparedLine("Name: ", sub.name, replace, replace ? sub.expert->name : QString());
    s += ComparedLine("Description: ", sub.description, replace,
                      replace ? sub.expert->description : QString());
    s += ParameterTable(sub, env);
    s += QStringLiteral("</BODY>\n</HTML>\n\n\n\n");
    // Placed after the closing tag and inside a comment, so a browser shows none of it. The rows
    // come from the record, the name and description from the submission, as in the visible part.
    s += KbSubmissionFileText(sub.knowledgebase, sub.name, sub.description);
    return s;
}

bool WriteKbSubmission(const QString& path, const QString& html, QString* error)
{
    // The reason goes into a local first, so error may be null and is left untouched on success.
    QString reason;
    if (WriteTextFile(path, html, nullptr, &reason))
        return true;
    if (error)
        *error = QStringLiteral("The file ") + QFileInfo(path).absoluteFilePath() +
                 QStringLiteral(" could not be written: ") + reason;
    return false;
}
