#pragma once
// The model-run view on a document read from tests/data/reports/small.tavro3
// (knowledgebase "Upland oak"; stand "North slope" with it and variant QV,
// "Stand B" with it and no variant), with the profile, folders, shell,
// message boxes and file dialogs replaced, and popup menus and the model
// dialog answered by the test.

#include "app/TAVRO3Doc.h"
#include "grid/GridCtrlPlus.h"
#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Shell.h"
#include "views/modelrun/DialogModel.h"
#include "views/modelrun/DialogResultsExport.h"
#include "views/modelrun/FormViewTavro.h"

#include "TestUtil.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class TestModelRunView : public CFormViewTavro
{
public:
    using CFormViewTavro::CFormViewTavro;
    using CFormViewTavro::PopupItem;

    QList<QList<PopupItem>> menus;        // every popup shown
    QList<int> menuAnswers;               // one command per popup (then 0)
    std::function<int(CDialogModel&)> answerModelDialog;
    std::function<int(CDialogResultsExport&)> answerExportDialog;

protected:
    int RunPopupMenu(const QList<PopupItem>& items, QPoint) override
    {
        menus.append(items);
        return menuAnswers.isEmpty() ? 0 : menuAnswers.takeFirst();
    }
    int RunModelDialog(CDialogModel& dialog) override
    {
        dialog.Create();
        return answerModelDialog ? answerModelDialog(dialog) : IDCANCEL;
    }
    int RunExportDialog(CDialogResultsExport& dialog) override
    {
        dialog.Create();
        return answerExportDialog ? answerExportDialog(dialog) : IDCANCEL;
    }
};

class ModelRunView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.OnOpenDocument(TestDataPath("reports/small.tavro3")));
        messages.shown.clear();  // the reader's warnings
        Open();
    }
    void TearDown() override { Close(); }

    // A new view on the document after the old one went (saving its
    // settings) and the profile got the settings given.
    void Open(std::initializer_list<std::pair<const char*, const char*>> settings = {})
    {
        Close();
        for (const auto& [entry, value] : settings)
            WriteProfileString("settings", entry, QString::fromUtf8(value));
        view = new TestModelRunView();
        doc.AddView(view);
        view->resize(900, 600);
        view->OnInitialUpdate();
        view->show();
    }
    void Close()
    {
        if (!view)
            return;
        doc.RemoveView(view);
        delete view;
        view = nullptr;
    }

    CTAVRO3DataStructs* data() const { return doc.GetData(); }
    TAVRO3_StandStruct* Stand(size_t i) const { return data()->stands.at(i).get(); }
    TAVRO3_KnowledgebaseStruct* Kb(size_t i) const { return data()->knowledgebases.at(i).get(); }
    CCF_VariantStruct* Variant(const char* code) const { return data()->ccfVariantsByCode.value(code); }
    QWidget* Item(int id) const { return view->GetDlgItem(id); }

    // A mouse event on a cell of a grid, as the user makes it.
    static void Mouse(CGridCtrlPlus* grid, QEvent::Type type, Qt::MouseButton button, int row, int col)
    {
        QRect r;
        ASSERT_TRUE(grid->GetCellRect(row, col, &r)) << row << "," << col;
        const QPoint p = r.center();
        QMouseEvent e(type, p, grid->viewport()->mapToGlobal(p), button, button, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &e);
        QMouseEvent up(QEvent::MouseButtonRelease, p, grid->viewport()->mapToGlobal(p), button,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &up);
    }
    static void DoubleClick(CGridCtrlPlus* grid, int row, int col)
    {
        Mouse(grid, QEvent::MouseButtonPress, Qt::LeftButton, row, col);
        Mouse(grid, QEvent::MouseButtonDblClick, Qt::LeftButton, row, col);
    }
    static void RightClick(CGridCtrlPlus* grid, int row, int col)
    {
        Mouse(grid, QEvent::MouseButtonPress, Qt::RightButton, row, col);
    }

    TemporaryProfile profile;
    QTemporaryDir dir;
    FakePaths paths{dir.filePath("prog"), dir.filePath("tmp")};
    RecordingShell shell;
    RecordingMessages messages;
    RecordingFileDialogs dialogs;
    CTAVRO3Doc doc;
    TestModelRunView* view = nullptr;
};
