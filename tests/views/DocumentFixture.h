#pragma once
// A document of its own with the profile, folders, shell, message boxes and
// file dialogs replaced for the test's lifetime: the base of the view tests.

#include "app/TAVRO3Doc.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Shell.h"

#include "TestUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

struct DocumentFixture : ::testing::Test
{
    TemporaryProfile profile;
    QTemporaryDir dir;
    FakePaths paths{dir.filePath("prog"), dir.filePath("tmp")};
    RecordingShell shell;
    RecordingMessages messages;
    RecordingFileDialogs fileDialogs;
    CTAVRO3Doc doc;
};
