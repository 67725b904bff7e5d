#include "KbViewFixture.h"

#include "views/kb/DialogKbRankings.h"
#include "views/kb/DialogKbSpecies.h"
#include "views/kb/DialogKbStumps.h"

#include "views/common/ViewControls.h"
#include "platform/ui/TabCtrlPlus.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <tuple>

namespace {

// The species dialog as the view prepares it for a row.
struct SpeciesDialog
{
    explicit SpeciesDialog(TAVRO3_KbSpeciesStruct* row)
    {
        dlg.m_row.owner = row->owner;
        CTAVRO3DataStructs::CopyKbSpecies(&dlg.m_row, row);
        dlg.m_checked.insert(row->species, true);
        dlg.m_stumpMethod = (row->stumpB0 != 0 || row->stumpB1 != 0) ? 1 : 0;
        dlg.Create();
    }
    QComboBox* combo(int id) const { return qobject_cast<QComboBox*>(dlg.GetDlgItem(id)); }
    QLineEdit* edit(int id) const { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id)); }
    QListWidget* list() const { return qobject_cast<QListWidget*>(dlg.GetDlgItem(1033)); }
    void press(int upDown, bool up) { static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(upDown))->Step(up ? -1 : 1); }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < list()->count(); ++i)
            names.append(list()->item(i)->text());
        return names;
    }
    bool checked(const QString& name) const
    {
        const auto items = list()->findItems(name, Qt::MatchExactly);
        return !items.isEmpty() && items[0]->checkState() == Qt::Checked;
    }
    void chooseGenus(const QString& text)
    {
        combo(1023)->showPopup();
        combo(1023)->hidePopup();
        const int i = combo(1023)->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo(1023)->setCurrentIndex(i);
        emit combo(1023)->activated(i);
    }
    CDialogKbSpecies dlg;
};

}  // namespace

TEST_F(KbView, SpeciesDialogRanksCountsAndProbabilities)
{
    SpeciesDialog s(Kb(0)->rowsBySymbol.value("QURU"));
    EXPECT_EQ(s.dlg.windowTitle(), "Knowledgebase Species Parameters: northern red oak");
    ASSERT_EQ(s.combo(1056)->count(), 9);
    EXPECT_EQ(s.combo(1056)->itemText(0), " ");
    // Small rank 6: up twice stops at 8; the stump rank 1 goes down to 0 and stays.
    s.press(1223, true);
    s.press(1223, true);
    s.press(1223, true);
    EXPECT_EQ(s.dlg.m_row.smSeedRank, 8);
    EXPECT_EQ(s.combo(1056)->currentText(), "8");
    s.press(1226, false);
    s.press(1226, false);
    EXPECT_EQ(s.dlg.m_row.stumpRank, 0);
    EXPECT_EQ(s.combo(1062)->currentText(), " ");
    // A count at 0 stays at 0.
    s.press(1229, false);
    EXPECT_EQ(s.dlg.m_row.seedCount, 0);

    // Typing a probability enables its count and rank at once; leaving the
    // field reads a percentage.
    EXPECT_FALSE(s.edit(1090)->isEnabled());
    s.edit(1074)->setFocus();
    s.edit(1074)->selectAll();
    QTest::keyClicks(s.edit(1074), "0.4");
    EXPECT_TRUE(s.edit(1090)->isEnabled());
    EXPECT_TRUE(s.combo(1064)->isEnabled());
    s.edit(1074)->selectAll();
    QTest::keyClicks(s.edit(1074), "35");
    emit s.edit(1074)->editingFinished();
    EXPECT_DOUBLE_EQ(s.dlg.m_row.seedProb, 0.35);
    EXPECT_EQ(s.edit(1074)->text(), "0.35");
    s.press(1229, true);
    EXPECT_EQ(s.dlg.m_row.seedCount, 1);
    s.combo(1064)->setCurrentIndex(3);
    emit s.combo(1064)->activated(3);
    EXPECT_EQ(s.dlg.m_row.seedRank, 3);
}

TEST_F(KbView, SpeciesDialogStumpMethods)
{
    // Logistic: OK keeps b0 and b1 and drops the probability.
    {
        SpeciesDialog s(Kb(0)->rowsBySymbol.value("QURU"));
        EXPECT_FALSE(s.edit(1069)->isEnabled());
        QTest::mouseClick(qobject_cast<QAbstractButton*>(s.dlg.GetDlgItem(1067)), Qt::LeftButton);
        EXPECT_TRUE(s.edit(1069)->isEnabled());
        EXPECT_FALSE(s.edit(1068)->isEnabled());
        s.edit(1069)->setText("1.5");
        s.edit(1070)->setText("-0.1");
        s.dlg.OnOK();
        EXPECT_EQ(s.dlg.result(), IDOK);
        EXPECT_DOUBLE_EQ(s.dlg.m_row.stumpProb, 0.0);
        EXPECT_DOUBLE_EQ(s.dlg.m_row.stumpB0, 1.5);
        EXPECT_DOUBLE_EQ(s.dlg.m_row.stumpB1, -0.1);
    }
    // Constant: OK drops b0 and b1.
    {
        SpeciesDialog s(Kb(0)->rowsBySymbol.value("LITU"));
        EXPECT_EQ(s.dlg.m_stumpMethod, 1);
        QTest::mouseClick(qobject_cast<QAbstractButton*>(s.dlg.GetDlgItem(1066)), Qt::LeftButton);
        s.edit(1068)->setText("0.7");
        s.dlg.OnOK();
        EXPECT_DOUBLE_EQ(s.dlg.m_row.stumpB0, 0.0);
        EXPECT_DOUBLE_EQ(s.dlg.m_row.stumpB1, 0.0);
        EXPECT_DOUBLE_EQ(s.dlg.m_row.stumpProb, 0.7);
    }
}

// "Constant Establishment Probability" and "Logistic" are one radio group,
// though the probability field stands between them.
TEST_F(KbView, SpeciesDialogStumpMethodIsOneChoice)
{
    const auto radio = [](SpeciesDialog& s, int id) {
        return qobject_cast<QAbstractButton*>(s.dlg.GetDlgItem(id));
    };
    SpeciesDialog s(Kb(0)->rowsBySymbol.value("QURU"));
    EXPECT_TRUE(radio(s, 1066)->isChecked());
    EXPECT_FALSE(radio(s, 1067)->isChecked());
    QTest::mouseClick(radio(s, 1067), Qt::LeftButton);
    EXPECT_TRUE(radio(s, 1067)->isChecked());
    EXPECT_FALSE(radio(s, 1066)->isChecked());
    QTest::mouseClick(radio(s, 1066), Qt::LeftButton);
    EXPECT_TRUE(radio(s, 1066)->isChecked());
    EXPECT_FALSE(radio(s, 1067)->isChecked());
    EXPECT_EQ(s.dlg.m_stumpMethod, 0);

    // A logistic row opens with "Logistic" checked, and only it.
    SpeciesDialog logistic(Kb(0)->rowsBySymbol.value("LITU"));
    EXPECT_TRUE(radio(logistic, 1067)->isChecked());
    EXPECT_FALSE(radio(logistic, 1066)->isChecked());
}

// The seven checks of OK, each keeping the dialog open with the focus on its field.
TEST_F(KbView, SpeciesDialogOkChecks)
{
    const struct
    {
        const char* field;
        const char* text;
        const char* message;
        int focus;
    } cases[] = {
        {"stumpProb", "1.5", "Stump Sprout Constant Establishment Probability must be between 0.0 and 1.0", 1068},
        {"seedProb", "-0.2", "Potential New Seedlings Establishment Probability must be between 0.0 and 1.0", 1074},
        {"seedCount", "0", "Enter the Count for Potential New Seedlings Establishment", 1090},
        {"seedRank", "0", "Choose a Rank for Potential New Seedlings Establishment", 1064},
        {"rootProb", "2", "Potential New Root Suckers Establishment Probability must be between 0.0 and 1.0", 1088},
        {"rootCount", "0", "Enter the Count for Potential New Root Suckers Establishment", 1092},
        {"rootRank", "0", "Choose a Rank for Potential New Root Suckers Establishment", 1086},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TAVRO3_KbSpeciesStruct* row = Kb(0)->rowsBySymbol.value("ACRU");
        TAVRO3_KbSpeciesStruct saved = *row;
        // A row that passes every check, then the one fault.
        row->seedProb = 0.4, row->seedCount = 2, row->seedRank = 5;
        row->rootProb = 0.3, row->rootCount = 1, row->rootRank = 2;
        const QString f = c.field;
        if (f == "seedCount") row->seedCount = 0;
        if (f == "seedRank") row->seedRank = 0;
        if (f == "rootCount") row->rootCount = 0;
        if (f == "rootRank") row->rootRank = 0;
        SpeciesDialog s(row);
        s.dlg.show();
        if (f == "stumpProb") s.edit(1068)->setText(c.text);
        if (f == "seedProb") s.edit(1074)->setText(c.text);
        if (f == "rootProb") s.edit(1088)->setText(c.text);
        messages.shown.clear();
        s.dlg.OnOK();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, c.message);
        EXPECT_TRUE(s.dlg.isVisible());
        EXPECT_EQ(s.dlg.focusWidget(), s.dlg.GetDlgItem(c.focus));
        *row = saved;
    }
}

// A probability typed as "1e3" passes through "1": the row keeps its
// probability, an arrow that refills the dialog (here fixing a probability
// without its count) leaves the text, and OK refuses it naming the field.
TEST_F(KbView, SpeciesDialogKeepsAProbabilityThatIsNotPlainForOkToRefuse)
{
    const struct
    {
        int field;
        int upDown;  // pressed after typing
        const char* message;
    } cases[] = {
        {1074, 1230, "'1e3' is not a number with a decimal point: write it without an exponent "
                     "(Probability under New Seedling Recruitment)."},
        {1088, 1227, "'1e3' is not a number with a decimal point: write it without an exponent "
                     "(Probability under Regenerates from Root Suckers)."},
    };
    TAVRO3_KbSpeciesStruct* oak = Kb(0)->rowsBySymbol.value("QURU");
    oak->seedProb = 0, oak->seedCount = 0;
    oak->rootProb = 0.5, oak->rootCount = 0, oak->rootRank = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        SpeciesDialog s(oak);
        s.dlg.show();
        s.edit(c.field)->setFocus();
        s.edit(c.field)->selectAll();
        QTest::keyClicks(s.edit(c.field), "1e3");
        emit s.edit(c.field)->editingFinished();
        for (int round = 0; round < 2; ++round) {
            messages.shown.clear();
            QTest::mouseClick(s.dlg.GetDlgItem(IDOK), Qt::LeftButton);
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text, c.message);
            EXPECT_TRUE(s.dlg.isVisible());
            EXPECT_EQ(s.dlg.focusWidget(), s.dlg.GetDlgItem(c.field));
            EXPECT_DOUBLE_EQ(s.dlg.m_row.seedProb, 0.0);
            EXPECT_DOUBLE_EQ(s.dlg.m_row.rootProb, 0.5);
            s.press(c.upDown, true);
            EXPECT_EQ(s.edit(c.field)->text(), "1e3");
        }
    }
    // A count's own arrow counts from the count kept and replaces its text.
    SpeciesDialog s(oak);
    s.edit(1092)->setText("2x");
    s.press(1230, true);
    EXPECT_EQ(s.edit(1092)->text(), "1");
    EXPECT_EQ(s.dlg.m_row.rootCount, 1);
}

TEST_F(KbView, SpeciesDialogListsAndChecksSpecies)
{
    SpeciesDialog s(Kb(0)->rowsBySymbol.value("ACRU"));
    const QStringList listed = s.listed();
    // The edited species is listed, the knowledgebase's other species are not.
    EXPECT_TRUE(listed.contains("red maple"));
    EXPECT_FALSE(listed.contains("northern red oak"));
    EXPECT_FALSE(listed.contains("sassafras"));
    EXPECT_TRUE(s.checked("red maple"));
    EXPECT_FALSE(s.list()->findItems("red maple", Qt::MatchExactly)[0]->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(GetWindowText(s.dlg.GetDlgItem(1079)), "1");

    s.chooseGenus("Select all maple (Acer)");
    EXPECT_TRUE(s.checked("sugar maple"));
    EXPECT_TRUE(s.checked("striped maple"));
    EXPECT_FALSE(s.checked("white oak"));
    for (auto it = s.dlg.m_checked.cbegin(); it != s.dlg.m_checked.cend(); ++it)
        EXPECT_TRUE(it.key()->scientificName.startsWith("Acer")) << it.key()->commonName.toStdString();
    EXPECT_EQ(s.combo(1023)->currentText(), "Click here to select multiple species");

    s.chooseGenus("Clear all selections");
    EXPECT_EQ(s.dlg.m_checked.size(), 1);
    EXPECT_TRUE(s.checked("red maple"));
    EXPECT_EQ(GetWindowText(s.dlg.GetDlgItem(1079)), "1");

    // Checking an item by hand.
    QListWidgetItem* ash = s.list()->findItems("white ash", Qt::MatchExactly).value(0);
    ASSERT_NE(ash, nullptr);
    s.list()->clearSelection();
    ash->setCheckState(Qt::Checked);
    EXPECT_TRUE(s.dlg.m_checked.value(CTAVRO3DataStructs::FindSpeciesBySymbol(data(), "FRAM2")));
    EXPECT_EQ(GetWindowText(s.dlg.GetDlgItem(1079)), "2");
}

// The count of ticked species does not read as part of the first group's
// title ("1 Seedling Rankings"): it stands on another line, or two
// characters or more away from the title.
TEST_F(KbView, SpeciesDialogCountStandsApartFromTheGroupTitle)
{
    SpeciesDialog s(Kb(0)->rowsBySymbol.value("ACRU"));
    s.dlg.show();
    QApplication::processEvents();
    QWidget* count = s.dlg.GetDlgItem(1079);
    QWidget* box = s.dlg.GetDlgItem(1063);
    ASSERT_TRUE(count && box && count->isVisible());
    auto* label = qobject_cast<QLabel*>(count);
    ASSERT_NE(label, nullptr);
    // where the count's text ends, the label's alignment taken into account
    const QRect room(count->mapTo(&s.dlg, count->contentsRect().topLeft()), count->contentsRect().size());
    const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
    const int textRight = (label->alignment() & Qt::AlignRight) ? room.right()
                          : (label->alignment() & Qt::AlignHCenter) ? room.center().x() + textWidth / 2
                                                                    : room.left() + textWidth;
    const QRect title(box->mapTo(&s.dlg, QPoint()), QSize(box->width(), box->fontMetrics().height()));
    const bool sameLine = room.top() <= title.bottom() && title.top() <= room.bottom();
    const bool apart = title.left() - textRight >= 2 * box->fontMetrics().averageCharWidth();
    EXPECT_TRUE(!sameLine || apart) << "count ends at " << textRight << " title starts at " << title.left();
}

// A double click on a species opens the dialog; its OK writes the row back and
// gives the checked species rows of their own.
// The list names its species through references: once the data object
// went, checking an item adds no species.
TEST_F(KbView, SpeciesDialogListForgetsTheSpeciesOfADataObjectThatWent)
{
    SpeciesDialog s(Kb(0)->rowsBySymbol.value("QURU"));
    const auto before = s.dlg.m_checked.size();
    doc->OnNewDocument();
    QListWidgetItem* other = s.list()->item(0)->text() == "northern red oak" ? s.list()->item(1)
                                                                              : s.list()->item(0);
    other->setCheckState(Qt::Checked);
    EXPECT_EQ(s.dlg.m_checked.size(), before);
}

TEST_F(KbView, DoubleClickEditsTheRowAndAddsCheckedSpecies)
{
    const int maple = RowOf("red maple");
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CDialogKbSpecies*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->m_row.smSeedRank = 2;
        dlg->m_checked.insert(CTAVRO3DataStructs::FindSpeciesBySymbol(data(), "ACSA3"), true);
        dlg->UpdateData(false);
        dlg->OnOK();
    });
    view->OnEditSpeciesParameters(maple, 0);
    EXPECT_EQ(Kb(0)->rowsBySymbol.value("ACRU")->smSeedRank, 2);
    const TAVRO3_KbSpeciesStruct* sugar = Kb(0)->rowsBySymbol.value("ACSA3");
    ASSERT_NE(sugar, nullptr);
    EXPECT_EQ(sugar->species->symbol, "ACSA3");
    EXPECT_EQ(sugar->smSeedRank, 2);
    EXPECT_DOUBLE_EQ(sugar->stumpProb, 0.85);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(RowOf("sugar maple"), -1);

    // A row without species only says so.
    view->OnAddSpecies();
    view->OnEditSpeciesParameters(grid()->GetRowCount() - 1, 0);
    EXPECT_EQ(messages.shown.last().text, "You must assign a species to this record.");
}

TEST_F(KbView, StumpDialogProbabilities)
{
    CDialogKbStumps dlg;
    dlg.m_introText = "Enter the coefficients below, the table will list probabilities for different DBHs";
    dlg.Create();
    auto* g = qobject_cast<CGridCtrlPlus*>(dlg.GetDlgItem(1007));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetRowCount(), 41);
    EXPECT_EQ(g->GetItemText(0, 0), "DBH");
    EXPECT_EQ(g->GetItemText(40, 0), "40");
    // b0 = b1 = 0: no sprouts, as the model runs it.
    for (int dbh = 1; dbh <= 40; ++dbh)
        EXPECT_EQ(g->GetItemText(dbh, 1), "0.00000");
    qobject_cast<QLineEdit*>(dlg.GetDlgItem(1069))->setText("-2");
    emit qobject_cast<QLineEdit*>(dlg.GetDlgItem(1069))->editingFinished();
    static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(1222))->Step(-1);  // b1 up by 0.01
    static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(1222))->Step(-1);
    qobject_cast<QLineEdit*>(dlg.GetDlgItem(1070))->setText("0.1");
    emit qobject_cast<QLineEdit*>(dlg.GetDlgItem(1070))->editingFinished();
    EXPECT_EQ(g->GetItemText(1, 1), "0.13011");
    EXPECT_DOUBLE_EQ(dlg.m_b0, -2.0);
}

// A coefficient shows as plain decimals, so OK takes a field left as shown;
// the arrows add no float noise.
TEST_F(KbView, StumpDialogShowsCoefficientsAsPlainDecimals)
{
    const struct
    {
        double b0, b1;
        int b0Steps, b1Steps;  // up, then as many down; negative: down, then up
        const char* b0Shown;
        const char* b1Shown;
        double b0Stored, b1Stored;
    } cases[] = {
        {0.0, 0.0, 3, 0, "0", "0", 0.0, 0.0},
        {0.0, 0.00005, 0, 0, "0", "0.00005", 0.0, 0.00005},
        {-2.345, 0.1, 4, -7, "-2.345", "0.1", -2.345, 0.1},
        {1.5, 1e-20, 0, 0, "1.5", "0.00000000000000000001", 1.5, 1e-20},
        {0.3, 0.07, 0, 0, "0.3", "0.07", 0.3, 0.07},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b0 << " " << c.b1);
        CDialogKbStumps dlg;
        dlg.m_b0 = c.b0;
        dlg.m_b1 = c.b1;
        dlg.Create();
        dlg.show();
        const auto press = [&dlg](int spin, int steps) {
            auto* s = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(spin));
            for (int i = 0; i < std::abs(steps); ++i)
                s->Step(steps > 0 ? -1 : 1);
            for (int i = 0; i < std::abs(steps); ++i)
                s->Step(steps > 0 ? 1 : -1);
        };
        press(1221, c.b0Steps);
        press(1222, c.b1Steps);
        EXPECT_EQ(dlg.GetDlgItemText(1069), c.b0Shown);
        EXPECT_EQ(dlg.GetDlgItemText(1070), c.b1Shown);
        messages.shown.clear();
        QTest::mouseClick(dlg.GetDlgItem(IDOK), Qt::LeftButton);
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
        EXPECT_EQ(dlg.result(), IDOK);
        EXPECT_EQ(dlg.m_b0, c.b0Stored);
        EXPECT_EQ(dlg.m_b1, c.b1Stored);
    }
    // The species dialog shows its coefficients the same way.
    TAVRO3_KbSpeciesStruct* poplar = Kb(0)->rowsBySymbol.value("LITU");
    poplar->stumpB1 = 0.00005;
    SpeciesDialog s(poplar);
    EXPECT_EQ(s.edit(1070)->text(), "0.00005");
}

TEST_F(KbView, RankingsBySourceAndByRank)
{
    // Small 2, stump 2, new seedlings with a probability but no count.
    TAVRO3_KbSpeciesStruct* oak = Kb(0)->rowsBySymbol.value("QURU");
    oak->smSeedRank = 2, oak->mdSeedRank = 0, oak->lgSeedRank = 0, oak->stumpRank = 2;
    oak->seedProb = 0.5, oak->seedCount = 0, oak->seedRank = 2;
    CDialogKbRankings dlg;
    dlg.SetKnowledgebase(Kb(0));
    dlg.Create();
    auto* g = qobject_cast<CGridCtrlPlus*>(dlg.GetDlgItem(1007));
    const QString rank2 = g->GetItemText(2, 1);
    EXPECT_TRUE(rank2.startsWith("northern red oak(SP)")) << rank2.toStdString();
    EXPECT_LT(rank2.indexOf("northern red oak(SP)"), rank2.indexOf("northern red oak(S)"));
    EXPECT_FALSE(rank2.contains("(SE)"));
    EXPECT_EQ(g->GetItemText(0, 0), "Ranking");
    EXPECT_TRUE(GetWindowText(dlg.GetDlgItem(1009)).endsWith("RS- Root Suckers"));

    auto* tabs = qobject_cast<CTabCtrlPlus*>(dlg.GetDlgItem(1010));
    ASSERT_EQ(tabs->count(), 7);
    ASSERT_TRUE(tabs->SelectTab(1));  // "Stump Sprouts"
    EXPECT_EQ(g->GetItemText(1, 1), "yellow-poplar");
    EXPECT_EQ(g->GetItemText(2, 1), "northern red oak; red maple");
    EXPECT_EQ(dlg.m_tabIndex, 1);

    // Switching the organisation returns to the first tab.
    QTest::mouseClick(qobject_cast<QAbstractButton*>(dlg.GetDlgItem(1226)), Qt::LeftButton);
    EXPECT_EQ(dlg.m_organisation, 1);
    EXPECT_EQ(tabs->count(), 9);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(g->GetItemText(0, 0), "Size class");
    EXPECT_EQ(g->GetItemText(1, 0), "Stump Sprouts");
    // By rank, then by name.
    EXPECT_EQ(g->GetItemText(1, 1), "yellow-poplar(1); northern red oak(2); red maple(2); sassafras(3)");
    ASSERT_TRUE(tabs->SelectTab(2));  // "Rank 2"
    EXPECT_TRUE(g->GetItemText(1, 1).contains("northern red oak"));
}

// "nan", "inf" and numbers beyond the double range reach no knowledgebase
// row: a grid cell keeps its value, a dialog field keeps its member and the
// text, and OK refuses the text as it refuses any field that is no number.
TEST_F(KbView, NumberFieldsRefuseValuesThatAreNotFinite)
{
    const char* const texts[] = {"nan", "inf", "-inf", "1e999"};
    const auto params = [](const TAVRO3_KbSpeciesStruct& r) {
        return std::tuple(r.smSeedRank, r.mdSeedRank, r.lgSeedRank, r.stumpRank, r.stumpProb,
                          r.stumpB0, r.stumpB1, r.seedCount, r.seedRank, r.seedProb, r.rootCount,
                          r.rootRank, r.rootProb);
    };
    const auto type = [](QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        emit edit->editingFinished();
    };
    // OK names the field's text and why it is no number.
    const auto okRefused = [&](CDialogEx& dlg, int field, const char* text) {
        messages.shown.clear();
        QTest::mouseClick(dlg.GetDlgItem(IDOK), Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("'%1' is not a number").arg(text)))
            << messages.shown[0].text.toStdString();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(field));
    };

    // The parameter grid's probability and coefficient cells.
    TAVRO3_KbSpeciesStruct* oak = Kb(0)->rowsBySymbol.value("QURU");
    const TAVRO3_KbSpeciesStruct before = *oak;
    const int r = RowOf("northern red oak");
    for (int col : {4, 5, 6, 8, 11}) {
        for (const char* text : texts) {
            SCOPED_TRACE(testing::Message() << "column " << col << " " << text);
            const QString shown = grid()->GetItemText(r, col);
            const int beeps = ErrorBeepCount();
            TypeIntoCell(r, col, text);
            EXPECT_EQ(params(*oak), params(before));
            EXPECT_EQ(grid()->GetItemText(r, col), shown);
            EXPECT_EQ(ErrorBeepCount(), beeps + 1);
        }
    }
    EXPECT_FALSE(doc->IsModified());

    // The species dialog: the probabilities (constant stump method) and the
    // logistic coefficients.
    const struct
    {
        const char* symbol;
        int field;
    } speciesFields[] = {{"QURU", 1068}, {"QURU", 1074}, {"QURU", 1088}, {"LITU", 1069}, {"LITU", 1070}};
    for (const auto& f : speciesFields) {
        for (const char* text : texts) {
            SCOPED_TRACE(testing::Message() << "species dialog " << f.field << " " << text);
            TAVRO3_KbSpeciesStruct* row = Kb(0)->rowsBySymbol.value(f.symbol);
            SpeciesDialog s(row);
            s.dlg.show();
            type(s.edit(f.field), text);
            // Typing "1e999" passes through "1e99", a number; no value that is not one is kept.
            const TAVRO3_KbSpeciesStruct& m = s.dlg.m_row;
            for (double v : {m.stumpProb, m.stumpB0, m.stumpB1, m.seedProb, m.rootProb})
                EXPECT_TRUE(std::isfinite(v)) << v;
            EXPECT_EQ(s.edit(f.field)->text(), text);
            okRefused(s.dlg, f.field, text);
        }
    }

    // The stump-sprout dialog's coefficients and the probabilities they give.
    for (int field : {1069, 1070}) {
        for (const char* text : texts) {
            SCOPED_TRACE(testing::Message() << "stump dialog " << field << " " << text);
            CDialogKbStumps dlg;
            dlg.m_b0 = -2.0;
            dlg.m_b1 = 0.1;
            dlg.Create();
            dlg.show();
            auto* g = qobject_cast<CGridCtrlPlus*>(dlg.GetDlgItem(1007));
            type(qobject_cast<QLineEdit*>(dlg.GetDlgItem(field)), text);
            EXPECT_EQ(dlg.m_b0, -2.0);
            EXPECT_EQ(dlg.m_b1, 0.1);
            EXPECT_EQ(g->GetItemText(1, 1), "0.13011");
            okRefused(dlg, field, text);
        }
    }
}

// OK's refusal of a number field names the field, in the species dialog and
// in the stump-sprout dialog alike.
TEST_F(KbView, RefusedNumberFieldsAreNamed)
{
    const char* const why = "'0,5' is not a number with a decimal point: write decimals with a point and no "
                            "thousands separator (";
    const struct
    {
        const char* symbol;  // none: the stump-sprout dialog
        int field;
        const char* name;
    } cases[] = {
        {"QURU", 1068, "Constant Establishment Probability under Stump sprout probability"},
        {"LITU", 1069, "coefficient b0 under Stump sprout probability"},
        {"LITU", 1070, "coefficient b1 under Stump sprout probability"},
        {"QURU", 1074, "Probability under New Seedling Recruitment"},
        {nullptr, 1069, "coefficient B0"},
        {nullptr, 1070, "coefficient B1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.symbol ? c.symbol : "stumps") << " " << c.field);
        std::unique_ptr<SpeciesDialog> species;
        std::unique_ptr<CDialogKbStumps> stumps;
        CDialogEx* dlg = nullptr;
        if (c.symbol) {
            species = std::make_unique<SpeciesDialog>(Kb(0)->rowsBySymbol.value(c.symbol));
            dlg = &species->dlg;
        } else {
            stumps = std::make_unique<CDialogKbStumps>();
            stumps->Create();
            dlg = stumps.get();
        }
        dlg->show();
        auto* edit = qobject_cast<QLineEdit*>(dlg->GetDlgItem(c.field));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "0,5");
        messages.shown.clear();
        QTest::mouseClick(dlg->GetDlgItem(IDOK), Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, why + QString::fromUtf8(c.name) + ").");
        EXPECT_TRUE(dlg->isVisible());
    }
}

// Counts and ranks typed beyond the integer range, or with an exponent, are
// refused with a beep: the row keeps its value rather than 2147483647 or 1.
TEST_F(KbView, CountCellsRefuseNumbersTheyWouldMisread)
{
    TAVRO3_KbSpeciesStruct* oak = Kb(0)->rowsBySymbol.value("QURU");
    const int r = RowOf("northern red oak");
    TypeIntoCell(r, 8, "30");   // a probability makes the count editable
    doc->SetModifiedFlag(false);
    for (int col : {1, 9}) {
        for (const char* text : {"99999999999", "-99999999999", "1e3"}) {
            SCOPED_TRACE(testing::Message() << "column " << col << " " << text);
            const TAVRO3_KbSpeciesStruct before = *oak;
            const QString shown = grid()->GetItemText(r, col);
            const int beeps = ErrorBeepCount();
            TypeIntoCell(r, col, text);
            EXPECT_EQ(oak->smSeedRank, before.smSeedRank);
            EXPECT_EQ(oak->seedCount, before.seedCount);
            EXPECT_EQ(grid()->GetItemText(r, col), shown);
            EXPECT_EQ(ErrorBeepCount(), beeps + 1);
        }
    }
    EXPECT_FALSE(doc->IsModified());
    // A count that fits is taken.
    TypeIntoCell(r, 9, "2147483647");
    EXPECT_EQ(oak->seedCount, 2147483647);
}
