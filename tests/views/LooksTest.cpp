// Every application look leaves the text of the stand, results and
// knowledgebase grids readable, the cells with a background of their own
// included.

#include "KbViewFixture.h"
#include "ModelRunFixture.h"
#include "StandFixture.h"

#include "app/AppLooks.h"
#include "resources/Resources.h"

#include "views/kb/DialogKbSpecies.h"

#include <QImage>
#include <QListWidget>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyle>

namespace {

const int kLooks[] = {Res::ID_VIEW_APPLOOK_WIN_2000,       Res::ID_VIEW_APPLOOK_OFF_XP,
                      Res::ID_VIEW_APPLOOK_WIN_XP,         Res::ID_VIEW_APPLOOK_OFF_2003,
                      Res::ID_VIEW_APPLOOK_VS_2005,        Res::ID_VIEW_APPLOOK_VS_2008,
                      Res::ID_VIEW_APPLOOK_OFF_2007_BLUE,  Res::ID_VIEW_APPLOOK_OFF_2007_BLACK,
                      Res::ID_VIEW_APPLOOK_OFF_2007_SILVER, Res::ID_VIEW_APPLOOK_OFF_2007_AQUA,
                      Res::ID_VIEW_APPLOOK_WINDOWS_7};

// Puts the application's style and palette back when the test ends.
struct KeepLook
{
    QString style = QApplication::style()->name();
    QPalette palette = QApplication::palette();
    ~KeepLook()
    {
        QApplication::setStyle(style);
        QApplication::setPalette(palette);
    }
};

// Every cell with text is drawn in a colour that reads on its background.
void ExpectReadable(const CGridCtrlPlus* grid, int look, const char* what)
{
    for (int r = 0; r < grid->GetRowCount(); ++r)
        for (int c = 0; c < grid->GetColumnCount(); ++c) {
            if (grid->GetItemText(r, c).isEmpty())
                continue;
            QColor text, back;
            grid->GetCellDrawColours(r, c, &text, &back);
            EXPECT_GE(ContrastRatio(text, back), kReadableContrast)
                << what << " look " << look << " cell " << r << "," << c << " "
                << text.name().toStdString() << " on " << back.name().toStdString();
        }
}

// The rendered cell holds pixels that stand out from its background: its
// text is seen. The background is taken inside the cell's top-left corner.
void ExpectTextSeen(CGridCtrlPlus* grid, int row, int col, int look, const char* what)
{
    QRect cell;
    ASSERT_TRUE(grid->GetCellRect(row, col, &cell));
    const QImage image = grid->viewport()->grab().toImage();
    const QColor back = image.pixelColor(cell.left() + 3, cell.top() + 3);
    double best = 1;
    for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
        for (int x = cell.left() + 2; x < cell.right() - 1; ++x)
            best = std::max(best, ContrastRatio(image.pixelColor(x, y), back));
    EXPECT_GE(best, 3.0) << what << " look " << look << " cell " << row << "," << col << " on "
                         << back.name().toStdString();
}

}  // namespace

TEST(ContrastRatio, ByRelativeLuminance)
{
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    // readable colours stay; others move towards black or white
    EXPECT_EQ(ReadableTextColor(QColor(0, 0, 128), Qt::white), QColor(0, 0, 128));
    EXPECT_EQ(ReadableTextColor(QColor(0xee, 0xee, 0xee), QColor(0x2b, 0x2d, 0x31)),
              QColor(0xee, 0xee, 0xee));
    const QColor onGreen = ReadableTextColor(QColor(0xee, 0xee, 0xee), QColor(220, 255, 220));
    EXPECT_GE(ContrastRatio(onGreen, QColor(220, 255, 220)), kAdjustedContrast);
    EXPECT_LT(onGreen.lightness(), 128);
    const QColor onDark = ReadableTextColor(QColor(0x22, 0x22, 0x22), QColor(0x3c, 0x3f, 0x44));
    EXPECT_GE(ContrastRatio(onDark, QColor(0x3c, 0x3f, 0x44)), kReadableContrast);
    EXPECT_GT(onDark.lightness(), 128);
}

using StandLooks = StandFixture;

TEST_F(StandLooks, TallyTextReadsInEveryLookAfterASwitchAndAFill)
{
    KeepLook keep;
    ApplyApplicationLook(Res::ID_VIEW_APPLOOK_VS_2008);
    TAVRO3_StandStruct* stand = addStand({2, 1});
    // a row without a species: its cells are read-only, on the fixed colour
    CTAVRO3DataStructs::NewObservation(stand->plots[1].get())->dbhList = {4, 5};
    open();
    CGridCtrlPlus* grid = tally();
    ASSERT_EQ(grid->GetRowCount(), 5);
    const COLORREF currentPlot = grid->GetItemBkColour(1, 0);
    ASSERT_NE(currentPlot, CLR_DEFAULT);
    for (int look : kLooks) {
        ApplyApplicationLook(look);
        QApplication::processEvents();
        ExpectReadable(grid, look, "tally after a switch");
        ExpectTextSeen(grid, 1, 0, look, "current plot");
        ExpectTextSeen(grid, 1, 2, look, "count");
        ExpectTextSeen(grid, 4, 5, look, "read-only DBH list");
        // a fill under the look
        doc.UpdateAllViews(nullptr, 0, 0);
        QApplication::processEvents();
        grid = tally();
        ExpectReadable(grid, look, "tally after a fill");
        ExpectTextSeen(grid, 1, 0, look, "current plot");
    }
    // the read-only row follows the look it was filled under, and the next
    ApplyApplicationLook(Res::ID_VIEW_APPLOOK_OFF_2007_BLACK);
    QApplication::processEvents();
    EXPECT_EQ(grid->GetItemBkColour(4, 2), grid->GetFixedBkColor());
    EXPECT_EQ(grid->GetItemBkColour(1, 0), currentPlot);
    EXPECT_EQ(grid->GetItemBkColour(1, 2), grid->GetTextBkColor());
}

TEST_F(ModelRunView, ResultsTotalsReadInEveryLook)
{
    KeepLook keep;
    view->SelectTab(CFormViewTavro::TAB_RESULTS);
    CGridCtrlPlus* grid = view->ResultsGrid();
    const int totals = grid->GetRowCount() - 1;
    ASSERT_EQ(grid->GetItemText(totals, 0), "TOTALS");
    for (int look : kLooks) {
        ApplyApplicationLook(look);
        QApplication::processEvents();
        ExpectReadable(grid, look, "results");
        ExpectReadable(view->AssignGrid(), look, "assignment");
        ExpectTextSeen(grid, totals, 1, look, "totals");
        EXPECT_EQ(grid->GetItemBkColour(totals, 2), grid->GetFixedBkColor());
    }
}

TEST_F(KbView, ParameterGridReadsInEveryLook)
{
    KeepLook keep;
    CGridCtrlPlus* parameters = grid();
    ASSERT_GT(parameters->GetRowCount(), 1);
    for (int look : kLooks) {
        ApplyApplicationLook(look);
        QApplication::processEvents();
        ExpectReadable(parameters, look, "knowledgebase");
        ExpectTextSeen(parameters, 0, 1, look, "heading");
        ExpectTextSeen(parameters, 1, 0, look, "species");
    }
}

namespace {

// Reads as red: its hue within 15 degrees of red and well saturated.
bool IsRed(const QColor& c)
{
    const int hue = c.hslHue();
    return hue >= 0 && (hue <= 15 || hue >= 345) && c.hslSaturationF() >= 0.5;
}

bool IsGreen(const QColor& c)
{
    const int hue = c.hslHue();
    return hue >= 90 && hue <= 150 && c.hslSaturationF() >= 0.2;
}

}  // namespace

// Stands without a knowledgebase or variant are named in red in every look,
// a red that reads on the look's background; the rendered cell shows it.
TEST_F(ModelRunView, UnassignedStandsAreRedInEveryLook)
{
    KeepLook keep;
    CGridCtrlPlus* grid = view->AssignGrid();
    ASSERT_EQ(grid->GetItemText(1, 0), "North slope");
    ASSERT_EQ(grid->GetItemText(2, 0), "Stand B");  // no variant
    for (int look : kLooks) {
        ApplyApplicationLook(look);
        QApplication::processEvents();
        QColor marked, markedBack, plain, plainBack;
        grid->GetCellDrawColours(2, 0, &marked, &markedBack);
        grid->GetCellDrawColours(1, 0, &plain, &plainBack);
        EXPECT_TRUE(IsRed(marked)) << "look " << look << " " << marked.name().toStdString();
        EXPECT_FALSE(IsRed(plain)) << "look " << look << " " << plain.name().toStdString();
        EXPECT_GE(ContrastRatio(marked, markedBack), kReadableContrast) << "look " << look;

        QRect cell;
        ASSERT_TRUE(grid->GetCellRect(2, 0, &cell));
        const QImage image = grid->viewport()->grab().toImage();
        int red = 0;
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            for (int x = cell.left() + 1; x < cell.right(); ++x)
                red += IsRed(image.pixelColor(x, y)) ? 1 : 0;
        EXPECT_GT(red, 5) << "look " << look;
    }
}

// The current plot's rows keep a green background in every look, with text
// that reads on it, apart from the plain cells.
TEST_F(StandLooks, CurrentPlotRowsStayGreenInEveryLook)
{
    KeepLook keep;
    addStand({2, 1});
    open();
    CGridCtrlPlus* grid = tally();
    for (int look : kLooks) {
        ApplyApplicationLook(look);
        QApplication::processEvents();
        QColor text, back, plainText, plainBack;
        grid->GetCellDrawColours(1, 0, &text, &back);
        grid->GetCellDrawColours(3, 0, &plainText, &plainBack);
        EXPECT_TRUE(IsGreen(back)) << "look " << look << " " << back.name().toStdString();
        EXPECT_FALSE(IsGreen(plainBack)) << "look " << look;
        EXPECT_GE(ContrastRatio(text, back), kReadableContrast) << "look " << look;
        // Where the look writes light text on dark lists, the mark is a dark
        // shade of green under the look's own text, not a light patch.
        if (plainText.lightnessF() > plainBack.lightnessF()) {
            EXPECT_LT(back.lightnessF(), 0.5) << "look " << look;
            EXPECT_EQ(text, plainText) << "look " << look;
        }
    }
}

// An empty check box of a check list is seen against the list in every
// look: the knowledgebase species dialog's list.
TEST_F(KbView, EmptyCheckBoxesAreSeenInEveryLook)
{
    KeepLook keep;
    TAVRO3_KbSpeciesStruct* row = Kb(0)->rows.front().get();
    for (int look : kLooks) {
        ApplyApplicationLook(look);
        CDialogKbSpecies dlg;
        dlg.m_row.owner = row->owner;
        CTAVRO3DataStructs::CopyKbSpecies(&dlg.m_row, row);
        dlg.m_checked.insert(row->species, true);
        dlg.Create();
        dlg.show();
        QApplication::processEvents();
        auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(1033));
        ASSERT_NE(list, nullptr);
        QListWidgetItem* empty = nullptr;
        for (int i = 0; i < list->count() && !empty; ++i)
            if (list->item(i)->checkState() == Qt::Unchecked && !list->item(i)->isSelected())
                empty = list->item(i);
        ASSERT_NE(empty, nullptr);
        list->scrollToItem(empty);
        const QRect item = list->visualItemRect(empty);
        const QImage image = list->viewport()->grab().toImage();
        const QColor base = list->palette().color(QPalette::Base);
        double best = 1;
        for (int y = item.top(); y <= item.bottom(); ++y)
            for (int x = item.left(); x < item.left() + item.height() + 4; ++x)
                best = std::max(best, ContrastRatio(image.pixelColor(x, y), base));
        // Plain in the light looks as the style draws it; framed in the dark one.
        const bool dark = base.lightnessF() < 0.5;
        EXPECT_GE(best, dark ? 3.0 : 1.5) << "look " << look << " list " << base.name().toStdString();
    }
}

// An unticked radio button is seen against its window in the dark look, as
// an empty check box is: a frame of at least 3:1.
TEST(DarkLook, UntickedRadioButtonsHaveAFrameThatIsSeen)
{
    KeepLook keep;
    ApplyApplicationLook(Res::ID_VIEW_APPLOOK_OFF_2007_BLACK);
    QWidget window;
    auto* radio = new QRadioButton("Source", &window);
    radio->setGeometry(5, 5, 120, radio->sizeHint().height());
    window.resize(140, 40);
    window.show();
    QApplication::processEvents();
    ASSERT_FALSE(radio->isChecked());
    QStyleOptionButton option;
    option.initFrom(radio);
    const QRect indicator = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
    const QImage image = radio->grab().toImage();
    const QColor back = window.palette().color(QPalette::Window);
    double best = 1;
    for (int y = indicator.top(); y <= indicator.bottom(); ++y)
        for (int x = indicator.left(); x <= indicator.right(); ++x)
            best = std::max(best, ContrastRatio(image.pixelColor(x, y), back));
    EXPECT_GE(best, 3.0) << back.name().toStdString();
}

// The current cell's frame stands out from the cell in every look, by at
// least 3:1 as the empty check and radio boxes do.
TEST_F(StandLooks, CurrentCellFrameIsSeenInEveryLook)
{
    KeepLook keep;
    addStand({2});
    open();
    for (int look : kLooks) {
        ApplyApplicationLook(look);
        QApplication::processEvents();
        CGridCtrlPlus* grid = tally();
        grid->SetFocusCell(1, 2);
        QApplication::processEvents();
        QRect cell;
        ASSERT_TRUE(grid->GetCellRect(1, 2, &cell));
        const QImage image = grid->viewport()->grab().toImage();
        const QColor back = image.pixelColor(cell.left() + 2, cell.top() + 2);
        const QColor frame = image.pixelColor(cell.center().x(), cell.top());
        EXPECT_GE(ContrastRatio(frame, back), 3.0)
            << "look " << look << " " << frame.name().toStdString() << " on " << back.name().toStdString();
    }
}
