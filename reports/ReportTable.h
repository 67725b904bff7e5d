#pragma once
// The one writer of a report's tables: a table written cell by cell straight
// into a page, as text or as the bytes of the page's file. Each cell starts
// with the markup of its look (header or data cell, alignment, colours and
// the table's face), made once per look and face.

#include "grid/table/TableTypes.h"
#include "platform/TextUtil.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

class CByteSink;
class CTextOut;
struct ReportEnvironment;
struct ReportCellLooks;

// Header cells and totals rows.
constexpr COLORREF kReportHeaderColour = ColorRef(225, 225, 225);
constexpr COLORREF kReportHeaderTextColour = ColorRef(0, 0, 0);

// How a cell of a report table looks: what its start tag says.
struct ReportCellLook
{
    enum Align : unsigned char { Left, Right, Center };
    enum VAlign : unsigned char { Top, Middle, Bottom };

    bool header = false;                // a header cell (TH) rather than a data cell (TD)
    Align align = Left;
    VAlign valign = Top;
    COLORREF background = CLR_DEFAULT;  // none: no colour of its own
    COLORREF text = CLR_DEFAULT;

    bool operator==(const ReportCellLook&) const = default;
};

// A table written row by row straight into out. With titles, the first cell
// of each row is a header cell and a cell without an alignment of its own
// takes that of the cell above it; Cell and StartCell with a look give a
// cell any look.
class CReportTableWriter
{
public:
    using Align = ReportCellLook::Align;
    static constexpr Align Left = ReportCellLook::Left;
    static constexpr Align Right = ReportCellLook::Right;
    static constexpr Align Center = ReportCellLook::Center;

    // Writes the table's start, its caption and a row of the titles.
    CReportTableWriter(CTextOut& out, const ReportEnvironment& env, const QString& caption,
                       const QStringList& titles);
    // Writes the table's start and its caption; its cells in the face given,
    // each written with Cell(look, text) or started with StartCell(look).
    CReportTableWriter(CTextOut& out, const QString& fontFace, const QString& caption);

    // Every cell of a column in the header colour.
    void ShadeColumn(int col) { m_shadedCol = col; }
    // Starts a row; shaded: every cell in the header colour.
    void BeginRow(bool shaded = false);
    // The next cell with a text as it stands, or escaped.
    void Text(QStringView text);
    void Escaped(QStringView text);
    // A species' name, escaped (escaped and encoded once per byte sink).
    void EscapedName(const QString& name);
    // The next cell with a number, aligned right from here down.
    void Number(const QString& format, double value);
    // Starts the next cell, aligned as the cell above it, for its text to be
    // written into Out(); then EndCell.
    CTextOut& StartCell();
    // Starts the next cell, aligned so from here down, for its text to be
    // written into Out(); then EndCell.
    CTextOut& StartCell(Align align);
    // Starts the next cell with a look of its own; then EndCell.
    CTextOut& StartCell(const ReportCellLook& look);
    // The next cell with a look of its own and a text as it stands.
    void Cell(const ReportCellLook& look, QStringView text);
    void EndCell();
    // Ends a row; with titles, the cells not given are written empty.
    void EndRow();
    // Writes the table's end.
    void End();
    CTextOut& Out() { return m_out; }

private:
    void CellStart();
    void WriteStart(const QString& caption);

    CTextOut& m_out;
    ReportCellLooks& m_looks;
    CByteSink* m_bytes = nullptr;
    std::vector<Align> m_align;
    // The format of each column's numbers, checked once per column.
    std::vector<CheckedDoubleFormat> m_numberFormats;
    int m_col = 0;
    int m_shadedCol = -1;
    bool m_rowShaded = false;
    bool m_cellHeader = false;
};
