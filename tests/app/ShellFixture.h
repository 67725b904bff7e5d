/*
 * Lets a test start, drive and stop the whole program inside a temporary folder. Constructing
 * ShellFixture makes the folders and sets the module view factory and file functions; start() then
 * builds the app from parts, so a test changes parts or profile values between the two. After
 * stop() the same fixture can start again with the profile the last run left, and the recorded
 * calls stay until the test clears them.
 */
#pragma once
// A started program with its profile, folders, shell, message boxes and file
// dialogs replaced by test stand-ins, and document files read and written by
// a small fake format: "stands=N" makes N stands; a file starting "bad" makes
// one stand and then fails; a path holding "fail" cannot be written.

#include "app/MainFrm.h"
#include "app/TAVRO3App.h"
#include "app/TAVRO3Doc.h"
#include "app/TAVRO3FormView.h"
#include "app/TAVRO3View.h"
#include "model/DataStructs.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/Shell.h"
#include "resources/Resources.h"

#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A module view that records what reaches it.
class RecordingModuleView : public CTAVRO3FormView
{
public:
    // module indexes both kHelp and created, so it must be 0 to 3.
    RecordingModuleView(int module, QWidget* parent) : CTAVRO3FormView(nullptr, parent), module(module)
    {
        static const char* const kHelp[] = {"Species Codes.pdf", "Knowledgebases.pdf",
                                            "Stand Data.pdf", "Run Tavro.pdf"};
        m_helpFile = QString::fromUtf8(kHelp[module]);
        ++created[module];
    }
    // Records before the base class acts, so the list keeps the order of arrival. Switching from
    // module 0 to module 2 leaves {2, 2} and {3, 2} in module 0's list. arg is narrowed to int,
    // which suits small numbers but not pointers.
    void OnUpdate(CView* sender, int hint, intptr_t arg) override
    {
        hints.append({hint, int(arg)});
        CTAVRO3FormView::OnUpdate(sender, hint, arg);
    }
    void EditCopy() override { ++copies; }
    void EditSelectAll() override { ++selectAlls; }

    int module;
    QList<std::pair<int, int>> hints;
    int copies = 0;
    int selectAlls = 0;
    // Static, so the counts outlive the views and show whether a view was reused or made again.
    static inline int created[4] = {0, 0, 0, 0};
};

struct ShellFixture
{
    TemporaryProfile profile;
    QTemporaryDir dir;
    // Built from dir, which must therefore stay declared above it.
    FakePaths paths{dir.filePath("prog"), dir.filePath("tmp")};
    RecordingShell shell;
    RecordingMessages messages;
    RecordingFileDialogs dialogs;
    // What start hands the program: recording module views unless a test sets others.
    CProgramParts parts;
    std::unique_ptr<CTAVRO3App> app;

    // realFiles: documents go through the program's own reader and writer.
    explicit ShellFixture(bool realFiles = false)
    {
        QDir().mkpath(dir.filePath("prog/Documents"));
        QDir().mkpath(dir.filePath("prog/Examples"));
        QDir().mkpath(dir.filePath("tmp"));
        // The counts are shared by all fixtures in the process, so each test begins at zero.
        // start() leaves them alone: a restart within a test adds to them.
        std::fill(std::begin(RecordingModuleView::created), std::end(RecordingModuleView::created), 0);
        parts.moduleViews = [](int module, QWidget* parent) -> CTAVRO3FormView* {
            return new RecordingModuleView(module, parent);
        };
        if (realFiles)
            return;
        CTAVRO3Doc::SetFileFunctions(
            [](CTAVRO3DataStructs* data, const QString& path) {
                QFile f(path);
                if (!f.open(QIODevice::ReadOnly)) {
                    MessageBox("Cannot open " + path);
                    return false;
                }
                const QByteArray text = f.readAll();
                if (text.startsWith("bad")) {
                    // Leaves a stand behind before failing, so a test can see what becomes of
                    // half-read data.
                    CTAVRO3DataStructs::NewStand(data);
                    MessageBox("ERROR- bad file");
                    return false;
                }
                // "stands=3" is cut after the '=' to "3" and makes three stands. Without '='
                // indexOf gives -1 and the whole text is converted; text that is no number, or an
                // empty file, gives 0 stands.
                const int n = text.mid(text.indexOf('=') + 1).trimmed().toInt();
                for (int i = 0; i < n; ++i)
                    CTAVRO3DataStructs::NewStand(data);
                return true;
            },
            [](const CTAVRO3DataStructs* data, const QString& path, QString* error,
               QStringList* lost, QStringList* flattened) {
                // Fails before the file is opened, so a file already at that path keeps its
                // content.
                if (path.contains("fail")) {
                    *error = "No space left on device";
                    return false;
                }
                QFile f(path);
                if (!f.open(QIODevice::WriteOnly))
                    return false;
                f.write("stands=" + QByteArray::number(qsizetype(data->stands.size())));
                // Such a path is still written and returns true; the lists only report what the
                // save would have cost.
                if (path.contains("lossy"))
                    lost->append("Stand 1: description");
                if (path.contains("flat"))
                    flattened->append("Stand 1 name");
                return true;
            });
    }
    ~ShellFixture()
    {
        // The app goes first, while the file functions it was started with are still set.
        app.reset();
        CTAVRO3Doc::SetFileFunctions(nullptr, nullptr);
    }

    // Call stop() before starting again: the new app is built before the assignment destroys the
    // old one. A failed ASSERT only leaves start(), and the test itself runs on.
    void start(QStringList args = {"tavro3"})
    {
        app = std::make_unique<CTAVRO3App>(args, parts);
        ASSERT_TRUE(app->InitInstance());
    }
    // Closes the program as the user would, then drops it.
    void stop()
    {
        // Closing the window comes before dropping the app, since tests read profile values that
        // are stored on the way out. The checks let stop() run without a started app or main
        // window.
        if (app && app->m_pMainWnd)
            app->m_pMainWnd->close();
        app.reset();
    }
    // The folder part of relative must exist already; the constructor makes prog/Documents,
    // prog/Examples and tmp.
    QString file(const QString& relative, const QByteArray& content)
    {
        return WriteTestFile(dir, relative, content);
    }
    CMainFrame* frame() const { return app->GetMainFrame(); }
    CTAVRO3Doc* doc() const { return app->GetDocument(); }
    CTAVRO3View* switcher() const { return frame()->GetSwitcher(); }
    // Null until that module has been shown. The cast holds only while parts.moduleViews makes
    // RecordingModuleView objects.
    RecordingModuleView* module(int n) const
    {
        return static_cast<RecordingModuleView*>(switcher()->FindModuleView(n));
    }
    QString programFile(const QString& relative) const
    {
        return dir.filePath("prog/" + relative);
    }
};
