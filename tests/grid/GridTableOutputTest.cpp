/*
 * Fills small grids and compares the HTML or plain-text table they give with exact expected
 * strings. HTML comes out by two routes, GetHtmlTable as text and WriteHtmlTable as bytes into a
 * CByteSink, and one test holds the two together over many flag values. The expected strings pin
 * down spacing and line ends as well as content, so a change of a single blank in the writer shows
 * up here. No window is shown; the grids are used purely as stores of texts, formats and colours.
 */
#include "grid/GridCtrlPlus.h"
#include "platform/TextFile.h"
#include "platform/TextOut.h"

#include "CaseNames.h"

#include <gtest/gtest.h>

namespace {

TEST(GridHtml, PlainRowsAndCaption)
{
    // One row, two columns and no fixed rows, so both cells are written as TD. Each cell is
    // followed by a blank and the row's end brings one more, which is why two blanks stand before
    // </TR>.
    CGridCtrlPlus grid(1, 2, 0);
    grid.SetItemText(0, 0, "a");
    grid.SetItemText(0, 1, "b");
    EXPECT_EQ(grid.GetHtmlTable("", "border=0", 0, false),
              "<TABLE border=0>\n"
              "   <CAPTION></CAPTION>\n"
              "   <TR> <TD align=left valign=top >a</TD> <TD align=left valign=top >b</TD>  </TR>\n"
              "</TABLE>\n");
}

struct AttrCase
{
    const char* given;
    const char* opening;
};

// Found by the test library through the argument's type; a failing case is then shown by its given
// text instead of its raw bytes.
void PrintTo(const AttrCase& c, std::ostream* os)
{
    PrintCaseText(c.given, os);
}

class GridHtmlAttributes : public ::testing::TestWithParam<AttrCase> {};

TEST_P(GridHtmlAttributes, OpeningTag)
{
    CGridCtrlPlus grid;  // no rows: only the table, caption and end
    const QString opening = QString::fromLatin1(GetParam().opening);
    EXPECT_EQ(grid.GetHtmlTable("Cap", QString::fromLatin1(GetParam().given), 0xF2, false),
              opening + "\n   <CAPTION>Cap</CAPTION>\n</TABLE>\n");
}

// The word is matched exactly: "default" turns into the full attribute list, while "DEFAULT" is
// written as an ordinary attribute. A leading "TABLE " is not doubled, but "TABLEx" does not count
// as that prefix and gets its own TABLE before it. An empty text still leaves the blank after
// TABLE.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridHtmlAttributes,
    ::testing::Values(
        AttrCase{"default", "<TABLE BORDER=1 CELLPADDING=4 CELLSPACING=1 style=\"border-collapse: "
                            "collapse\" bordercolor=\"#111111\" id=\"AutoNumber1\">"},
        AttrCase{"DEFAULT", "<TABLE DEFAULT>"}, AttrCase{"TABLE width=100%", "<TABLE width=100%>"},
        AttrCase{"TABLEx", "<TABLE TABLEx>"}, AttrCase{"", "<TABLE >"}));

TEST(GridHtml, DefaultAttributesAre115Characters)
{
    CGridCtrlPlus grid;
    const QString html = grid.GetHtmlTable("", "default", 0, false);
    // indexOf counts the characters before the first '>', including the '<', so one is taken off.
    // The 115 therefore cover the word TABLE and its attributes, without the brackets.
    EXPECT_EQ(html.indexOf('>') - 1, 115);
}

TEST(GridHtml, ColoursFontsAndAlignmentWithAllFlags)
{
    CGridCtrlPlus grid(2, 3, 1);
    // With one fixed row as well, row 0 and cell (1,0) become TH, and (1,1) and (1,2) stay TD.
    grid.SetFixedColumnCount(1);
    QFont face("Serif", 9);
    grid.SetFont(face);
    grid.SetFixedBkColor(ColorRef(0xE1, 0xE1, 0xE1));
    grid.SetFixedTextColor(ColorRef(0, 0, 0));
    grid.SetItemText(0, 0, "Species");
    grid.SetItemText(0, 1, "N");
    grid.SetItemText(1, 0, "ACRU");
    // A value set as a number brings right alignment with it; the expected row below has
    // align=right for this cell, though no format is set here.
    grid.SetItemValue(1, 1, "%0.0f", 12);
    grid.SetItemText(1, 2, "x<&y");
    grid.SetItemBkColour(1, 2, ColorRef(0x12, 0x34, 0x56));
    grid.SetItemFgColour(1, 2, ColorRef(255, 0, 0));
    grid.SetItemFormat(1, 2, GridFormat::Center | GridFormat::Bottom);
    grid.SetItemFormat(0, 1, GridFormat::VCenter);
    // The family is read back from the font, so the expected text follows whatever name the font
    // object holds.
    const QString f = QStringLiteral("face=\"") + face.family() + QStringLiteral("\" ");

    const QString html = grid.GetHtmlTable("Plot 1", "default", 0xF2, false);
    const QStringList lines = html.split('\n');
    // Opening tag, caption, two rows and the end tag make five lines; the sixth is the empty piece
    // that split leaves after the last line break.
    ASSERT_EQ(lines.size(), 6);
    // Cell (0,2) was never filled, yet it gets the same fixed colours and an empty FONT element.
    // In (0,1) VCenter changes valign alone, and align stays left.
    EXPECT_EQ(lines[2],
              "   <TR> "
              "<TH align=left valign=top bgcolor=#E1E1E1 ><FONT " + f + "color=#000000 >Species</FONT></TH> "
              "<TH align=left valign=center bgcolor=#E1E1E1 ><FONT " + f + "color=#000000 >N</FONT></TH> "
              "<TH align=left valign=top bgcolor=#E1E1E1 ><FONT " + f + "color=#000000 ></FONT></TH>  </TR>");
    // Cell (1,1) has no colours of its own, so both colour attributes are left out, but the blank
    // after the face remains before the '>'. Colours are written red, green, blue: ColorRef(0x12,
    // 0x34, 0x56) becomes #123456.
    EXPECT_EQ(lines[3],
              "   <TR> "
              "<TH align=left valign=top bgcolor=#E1E1E1 ><FONT " + f + "color=#000000 >ACRU</FONT></TH> "
              "<TD align=right valign=top ><FONT " + f + ">12</FONT></TD> "
              "<TD align=center valign=bottom bgcolor=#123456 ><FONT " + f + "color=#FF0000 >x<&y</FONT></TD>  </TR>");

    // without flags: no colours, no font, alignment always left and top
    const QString plain = grid.GetHtmlTable("", "x", 0x02, false);
    EXPECT_TRUE(plain.contains("<TD align=left valign=top >12</TD> "));
    EXPECT_FALSE(plain.contains("FONT"));
    EXPECT_FALSE(plain.contains("bgcolor"));
}

TEST(GridHtml, TextCopyWritesPositiveNumbersInFull)
{
    CGridCtrlPlus grid(1, 4, 0);
    // 2.5 is above zero and comes out in the copy as 2.500000, in spite of its "%0.1f". Zero and
    // -3 keep the text of their own format, 0.0 and -3.
    grid.SetItemValue(0, 0, "%0.1f", 2.5);
    grid.SetItemValue(0, 1, "%0.1f", 0);
    grid.SetItemValue(0, 2, "%0.0f", -3);
    grid.SetItemText(0, 3, "text");
    const QString html = grid.GetHtmlTable("", "t", 0, true);
    // A tab follows the last cell of a row too, and the copy stands inside an HTML comment just
    // before the table's end tag.
    const QString copy = "   <!--table contents----------------------------------\n"
                         "2.500000\t0.0\t-3\ttext\t\n"
                         "   -----------------------------------table contents-->\n"
                         "</TABLE>\n";
    EXPECT_TRUE(html.endsWith(copy)) << html.toStdString();
}

// The table written as bytes is the 8-bit file of the table written as text,
// whatever the flags, looks, cell faces and texts, and whatever falls before
// it in the buffer and however often the buffer is handed on.
TEST(GridHtml, BytesAreTheFileBytesOfTheText)
{
    CGridCtrlPlus grid(5, 4, 1);
    grid.SetFixedColumnCount(1);
    grid.SetFont(QFont("Serif", 9));
    grid.SetFixedBkColor(ColorRef(0xE1, 0xE1, 0xE1));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            grid.SetItemValue(r, c, "%0.2f", r * 10 + c + 0.5);
    // The text mixes characters of two and three UTF-8 bytes with a line break inside the cell, so
    // both the character conversion and the line-end conversion are put to work in the middle of a
    // row.
    grid.SetItemText(1, 1, QString::fromUtf8("é € 林 two\nlines"));
    grid.SetItemBkColour(2, 2, ColorRef(0x12, 0x34, 0x56));
    grid.SetItemFgColour(3, 1, ColorRef(255, 0, 0));
    grid.SetItemFormat(3, 3, GridFormat::Center | GridFormat::VCenter);
    grid.SetItemFont(4, 2, QFont("Mono", 8));
    grid.SetItemText(4, 3, "");
    const QString caption = QString::fromUtf8("Plot Ł\n");
    for (const int flags : {0, 0x02, 0x10, 0x20, 0x40, 0x80, 0xF2})
        for (const bool textCopy : {false, true}) {
            // The text form is the reference. It is made with the same arguments as the byte form
            // below, for seven flag values with and without the copy, 14 rounds in all.
            const QString text = grid.GetHtmlTable(caption, "default", flags, textCopy);
            CByteSink sink;
            QByteArray spilled;
            // Seven bytes is less than even the first line added, so the table reaches the
            // receiver in pieces. The receiver appends them, and a piece lost, repeated or out of
            // order would break the comparison.
            sink.SetSpill(7, [&](QByteArrayView bytes) { spilled += bytes; });
            sink.Add(QLatin1StringView("before\n"));
            grid.WriteHtmlTable(sink, caption, "default", flags, textCopy);
            // Hands on what is still in the buffer; without it the end of the table could be
            // missing from the collected bytes.
            sink.SpillNow();
            // The sink turns the line feed after "before" into a carriage return and line feed,
            // just as the file form of the text has it.
            EXPECT_EQ(spilled, "before\r\n" + TextFileBytes(text)) << flags << " " << textCopy;
        }
}

TEST(GridText, ExampleTableWithAlignment)
{
    // The columns are as wide as their longest text, 7 for "Species" and 2 for "12", and shorter
    // texts are filled up with blanks. The one fixed row brings the rule beneath the headings.
    CGridCtrlPlus grid(2, 2, 1);
    grid.SetItemText(0, 0, "Species");
    grid.SetItemText(0, 1, "N");
    grid.SetItemText(1, 0, "ACRU");
    grid.SetItemValue(1, 1, "%0.0f", 12);
    EXPECT_EQ(grid.GetTextTable("Plot 1"),
              "Plot 1\n"
              "+-------+--+\n"
              "|Species|N |\n"
              "+-------+--+\n"
              "|ACRU   |12|\n"
              "+-------+--+\n");
}

TEST(GridText, CentredCountsAsLeftAndNoFixedRowsHaveNoMiddleRule)
{
    // Column 0 is 5 wide because of "abcde", so the centred "ab" gets three blanks after it and
    // none before. The empty cell (0,1) is filled to the width that "7" gives column 1.
    CGridCtrlPlus grid(2, 2, 0);
    grid.SetItemText(0, 0, "abcde");
    grid.SetItemText(1, 0, "ab");
    grid.SetItemFormat(1, 0, GridFormat::Center);
    grid.SetItemText(1, 1, "7");
    grid.SetItemFormat(1, 1, GridFormat::Right);
    EXPECT_EQ(grid.GetTextTable(""),
              "+-----+-+\n"
              "|abcde| |\n"
              "|ab   |7|\n"
              "+-----+-+\n");
}

TEST(GridText, ColumnsWithoutRowsHaveZeroWidth)
{
    // Three columns of width 0 leave just their four corner signs, and the top and bottom rules
    // are written though no row stands between them. With no columns at all a single sign remains.
    // An empty caption adds no line.
    CGridCtrlPlus grid(0, 3, 0);
    EXPECT_EQ(grid.GetTextTable("c"), "c\n++++\n++++\n");
    CGridCtrlPlus empty;
    EXPECT_EQ(empty.GetTextTable(""), "+\n+\n");
}

}  // namespace
