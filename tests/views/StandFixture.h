#pragma once
// A document with a stand view on screen (offscreen platform), message boxes,
// shell and file dialogs replaced, and helpers that drive the view and its
// modal dialogs with synthesized input. The view reads other programs' files
// with viewReaders: fake ones that read none until a test sets them.

#include "DocumentFixture.h"
#include "app/TAVRO3Doc.h"
#include "grid/GridCtrlPlus.h"
#include "grid/InPlaceEdit.h"
#include "model/DataStructs.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/TabCtrlPlus.h"
#include "views/common/ImportReaders.h"
#include "views/stand/FormViewStand.h"

#include "TestUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Runs f on the next modal dialog once it is shown.
inline void OnNextDialog(std::function<void(QWidget*)> f)
{
    QTimer::singleShot(0, [f] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        f(w);
    });
}

// Picks a combo item as the user does: selects it and reports the choice.
inline void ChooseItem(QWidget* combo, const QString& text)
{
    auto* c = qobject_cast<QComboBox*>(combo);
    ASSERT_NE(c, nullptr);
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// Clicks a row of a list box as the user does.
inline void ClickRow(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

struct StandFixture : DocumentFixture
{
    CFakeFileReaders readers;
    IFileReaders* viewReaders = &readers;
    std::unique_ptr<CFormViewStand> view;

    void SetUp() override
    {
        SetTodayForTesting(QDate(2024, 3, 5));
        QDir().mkpath(dir.filePath("prog/Documents"));
        QDir().mkpath(dir.filePath("tmp"));
        doc.OnNewDocument();
    }
    void TearDown() override
    {
        view.reset();
        SetTodayForTesting(QDate());
    }

    CTAVRO3DataStructs* data() const { return doc.GetData(); }
    TAVRO3_SpeciesStruct* species(const char* symbol) const
    {
        return CTAVRO3DataStructs::FindSpeciesBySymbol(data(), QString::fromLatin1(symbol));
    }
    // A stand with one plot per entry, each with that many rows of the species.
    TAVRO3_StandStruct* addStand(std::initializer_list<int> rowsPerPlot,
                                 const char* symbol = "ACRU")
    {
        TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data());
        for (int rows : rowsPerPlot) {
            TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
            for (int i = 0; i < rows; ++i) {
                TAVRO3_ObsStruct* obs = CTAVRO3DataStructs::NewObservation(plot);
                obs->species = species(symbol);
                obs->smSeed = i + 1;
            }
        }
        return stand;
    }
    // Opens the view on the document as the switcher does; the first stand is shown.
    void open()
    {
        view = std::make_unique<CFormViewStand>(*viewReaders);
        view->resize(900, 700);
        doc.AddView(view.get());
        view->OnInitialUpdate();
        view->show();
        QApplication::processEvents();
        doc.SetModifiedFlag(false);
    }
    QWidget* item(int id) const { return view->GetDlgItem(id); }
    CGridCtrlPlus* tally() const { return view->GetTallyGrid(); }
    CTabCtrlPlus* standTabs() const { return qobject_cast<CTabCtrlPlus*>(item(1010)); }
    void clickTab(CTabCtrlPlus* tabs, int index)
    {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    void click(int id) { QTest::mouseClick(item(id), Qt::LeftButton); }
    // Types text into a grid cell and ends the edit with Return.
    void typeInCell(CGridCtrlPlus* grid, int row, int col, const QString& text)
    {
        grid->SelectCell(row, col);
        QTest::keyClick(grid, text.at(0).toLatin1());
        QWidget* editor = grid->GetInPlaceEdit();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    TAVRO3_ObsStruct* rowObs(int row) const { return view->GetRowObservation(row); }
};
