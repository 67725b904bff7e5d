#pragma once
// A document read from tests/data, a knowledgebase view on it, and the
// profile, folders, shell, message boxes and file dialogs replaced by test
// stand-ins. The program folder holds the expert knowledgebases. The view
// reads other programs' files with readers, which read none until a test
// sets them.

#include "app/TAVRO3Doc.h"
#include "grid/GridCtrlPlus.h"
#include "model/DataStructs.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Shell.h"
#include "views/common/ImportReaders.h"
#include "views/kb/FormViewKnb.h"

#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class KbView : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a document file into the document (the view hears hint 0).
    void Open(const QString& path);
    // Puts the expert file of the program beside the fake program.
    void InstallExpertFile();

    CTAVRO3DataStructs* data() const { return doc->GetData(); }
    TAVRO3_KnowledgebaseStruct* Kb(size_t i) const { return data()->knowledgebases.at(i).get(); }
    CGridCtrlPlus* grid() const { return view->GetParameterGrid(); }
    // The grid row showing a species by common name; -1 when none does.
    int RowOf(const QString& commonName) const;
    // Types text into a cell of the parameter grid as the user does, ending with Enter.
    void TypeIntoCell(int row, int col, const QString& text);
    // Clicks a control of the view by id.
    void Click(int id);
    QStringList Shown() const;

    TemporaryProfile profile;
    QTemporaryDir dir;
    std::unique_ptr<FakePaths> paths;
    RecordingShell shell;
    RecordingMessages messages;
    RecordingFileDialogs fileDialogs;
    CFakeFileReaders readers;
    std::unique_ptr<CTAVRO3Doc> doc;
    CFormViewKnb* view = nullptr;
};
