/*
 * Owns the data object of the open document and runs what replaces, saves or lists it. New and
 * Open put a data object in place, tell the views with HINT_DATA_REPLACED and clear the modified
 * marks. Reading and writing go through two replaceable functions shared by all documents. Menu
 * commands arrive in OnCmdMsg; those that concern the display are passed on to the views as hints,
 * the others are carried out here.
 */
#include "app/TAVRO3Doc.h"

#include "model/RecordRef.h"
#include "model/DataFile.h"
#include "model/DataStructs.h"
#include "platform/Messages.h"
#include "platform/ProblemsBox.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/Shell.h"
#include "platform/ui/WinApp.h"
#include "reports/DataListings.h"
#include "reports/ReportKit.h"
#include "resources/Resources.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool defaultReader(CTAVRO3DataStructs* data, const QString& path)
{
    return CTAVRO3Doc::ReadDocumentFile(data, path);
}

// Copies the writer's result into whichever outputs the caller gave; a null pointer means that
// part is not wanted.
bool defaultWriter(const CTAVRO3DataStructs* data, const QString& path, QString* error,
                   QStringList* lostFields, QStringList* flattenedFields)
{
    DataFileWriteResult result;
    const bool ok = CTAVRO3DataStructs::WriteDataFile(data, path, &result);
    if (error)
        *error = result.error;
    if (lostFields)
        *lostFields = result.lostFields;
    if (flattenedFields)
        *flattenedFields = result.flattenedFields;
    return ok;
}

// One pair for the whole program, not one for each document: SetFileFunctions changes what open
// documents use as well.
CTAVRO3Doc::Reader g_reader = defaultReader;
CTAVRO3Doc::Writer g_writer = defaultWriter;

const QString kSettings = QStringLiteral("settings");
const QString kDebugFeatures = QStringLiteral("debug features");

}  // namespace

bool DebugFeaturesOn()
{
    // Only the exact text "TRUE" switches the features on. A missing entry reads as "FALSE", and
    // "true" or "1" count as off.
    return GetProfileString(kSettings, kDebugFeatures, QStringLiteral("FALSE"))
           == QStringLiteral("TRUE");
}

bool CTAVRO3Doc::ReadDocumentFile(CTAVRO3DataStructs* data, const QString& path)
{
    ReadProblems problems;
    const bool ok = CTAVRO3DataStructs::ReadDataFile(data, path, &problems);
    // Called for a good read as well as a failed one, since a file that could be read may still
    // have warnings.
    ShowReadProblems(problems,
                     ProblemsBox(DataFileErrorHeading(), Msg::Ok | Msg::IconError),
                     ProblemsBox(DataFileWarningHeading(), Msg::Ok | Msg::IconWarning));
    return ok;
}

void CTAVRO3Doc::SetFileFunctions(Reader reader, Writer writer)
{
    // An empty function brings the default back, so a caller can undo its replacement by passing
    // nothing.
    g_reader = reader ? std::move(reader) : Reader(defaultReader);
    g_writer = writer ? std::move(writer) : Writer(defaultWriter);
}

void CTAVRO3Doc::DataDeleter::operator()(CTAVRO3DataStructs* data) const
{
    // Every view's and dialog's reference into it goes with it.
    CTAVRO3DataStructs::Delete(data);
}

CTAVRO3Doc::CTAVRO3Doc(std::function<void(QWidget* parent)> registryDialog)
    : m_registryDialog(std::move(registryDialog))
{
}

CTAVRO3Doc::~CTAVRO3Doc() = default;

// Made on the first call and kept, so later calls return the same table and a document that never
// asks for it does not pay for it.
const JYR_VariantTable& CTAVRO3Doc::GetVariantTable() const
{
    if (!m_pVariantTable)
        m_pVariantTable = std::make_unique<JYR_VariantTable>();
    return *m_pVariantTable;
}

bool CTAVRO3Doc::OnNewDocument()
{
    // When the base class refuses, the present data stays as it is.
    if (!CDocument::OnNewDocument())
        return false;
    m_pData.reset();
    m_pData.reset(CTAVRO3DataStructs::Create());
    // Sent after the new object is in place, as views read the document's data when they get the
    // hint.
    UpdateAllViews(nullptr, HINT_DATA_REPLACED);
    SetModified(QString(), false);
    return true;
}

bool CTAVRO3Doc::OnOpenDocument(const QString& path)
{
    CWaitCursor wait;
    // Read into an object of its own. If the read fails, it is freed on return and the open
    // document keeps its data, marks and views.
    std::unique_ptr<CTAVRO3DataStructs, DataDeleter> fresh(CTAVRO3DataStructs::Create());
    if (!fresh || !g_reader(fresh.get(), path))
        return false;
    m_pData = std::move(fresh);
    UpdateAllViews(nullptr, HINT_DATA_REPLACED);
    // The empty part name stands for all parts, so this clears all four panes.
    SetModified(QString(), false);
    return true;
}

bool CTAVRO3Doc::OnSaveDocument(const QString& path)
{
    QString error;
    QStringList lost;
    QStringList flattened;
    const QFileInfo before(path);
    // Asked before the writer runs, as a file found afterwards could be its own. exists() follows
    // links and is false for a link whose target is gone, so links are tested separately.
    const bool existed = before.exists() || before.isSymLink();
    const bool ok = g_writer(m_pData.get(), path, &error, &lost, &flattened);
    if (!ok) {
        QString text = QStringLiteral("The document could not be saved as %1.")
                           .arg(QDir::toNativeSeparators(path));
        if (!error.isEmpty())
            text += QStringLiteral("\n\n") + error;
        // This sentence holds only for a writer that leaves the old file alone when it fails; a
        // function given to SetFileFunctions has to keep to that.
        if (existed)
            text += QStringLiteral("\n\nThe file on disk was not changed.");
        MessageBox(text, Msg::Ok | Msg::IconError);
        return false;
    }
    // Cleared even when characters were lost: the file was written, and the message below is a
    // warning and not a failure.
    SetModified(QString(), false);
    if (!lost.isEmpty() || !flattened.isEmpty()) {
        QString text = QStringLiteral("The document was saved, but ");
        if (!lost.isEmpty()) {
            text += QStringLiteral("some characters cannot be stored in the file and were "
                                   "written as \"?\" in these fields:\n");
            for (const QString& field : std::as_const(lost))
                text += QStringLiteral("\n     - ") + field;
        }
        if (!flattened.isEmpty()) {
            // Continues the opening sentence when it is the only complaint, and starts a new
            // paragraph with a capital when the list of lost characters comes first.
            text += lost.isEmpty() ? QStringLiteral("line breaks") : QStringLiteral("\n\nLine breaks");
            text += QStringLiteral(" cannot be stored in these one-line fields and were written "
                                   "as blanks:\n");
            for (const QString& field : std::as_const(flattened))
                text += QStringLiteral("\n     - ") + field;
        }
        MessageBox(text, Msg::Ok | Msg::IconWarning);
    }
    return true;
}

// Finds the frame through the views, as the document keeps no pointer to it. Null while no view
// sits in a frame window, which callers must allow for.
CFrameWnd* CTAVRO3Doc::GetFrame() const
{
    for (CView* view : GetViews())
        if (auto* frame = dynamic_cast<CFrameWnd*>(view->window()))
            return frame;
    return nullptr;
}

// Sets the document's flag and then the status bar. Part names are compared in lower case, so
// "SPP" and "spp" are the same. An unknown name still sets the flag but touches no pane.
void CTAVRO3Doc::SetModified(const QString& part, bool modified)
{
    SetModifiedFlag(modified);
    CFrameWnd* frame = GetFrame();
    // Without a frame only the flag is set.
    if (!frame)
        return;
    static const struct
    {
        const char16_t* part;
        int pane;
        // The pane numbers follow the order in which the main frame creates its panes; a change
        // there has to be made here too. The part "dat" is the one whose text differs from its
        // name: it shows as STAND.
        const char16_t* text;
    } kPanes[] = {{u"spp", 1, u"SPP"}, {u"knb", 2, u"KNB"}, {u"trt", 3, u"TRT"}, {u"dat", 4, u"STAND"}};
    const QString name = AsciiLower(part);
    for (const auto& p : kPanes)
        if (name.isEmpty() || name == QStringView(p.part))
            frame->SetPaneText(p.pane, modified ? QString::fromUtf16(p.text) : QString());
}

void CTAVRO3Doc::OpenExample(const QString& name)
{
    // Asked first, because opening the example replaces the data. False means the user wants to
    // stay with the present document.
    if (!SaveModified())
        return;
    const QString path = GetProgramFolder() + QStringLiteral("Examples/") + name;
    // A missing example is passed over without a message, and the open document stays.
    if (!QFileInfo(path).isFile())
        return;
    // OnOpenDocument is called directly to load the data. The path and title are cleared only
    // after it succeeded, so the example's file does not stay behind as the document's own.
    if (OnOpenDocument(path)) {
        ClearPathName();
        SetTitle(QString());
    }
}

void CTAVRO3Doc::toggleDebugFeatures()
{
    const QString now = GetProfileString(kSettings, kDebugFeatures, QStringLiteral("FALSE"));
    // Whatever is not exactly "TRUE" counts as off and so becomes "TRUE".
    WriteProfileString(kSettings, kDebugFeatures,
                       now != QStringLiteral("TRUE") ? QStringLiteral("TRUE")
                                                      : QStringLiteral("FALSE"));
    // The state is read back from the profile, so the views hear what DebugFeaturesOn will tell
    // them later.
    UpdateAllViews(nullptr, HINT_DEBUG_FEATURES, DebugFeaturesOn() ? 1 : 0);
}

// Writes the data as it stands in memory, unsaved changes included. It calls g_writer and not
// OnSaveDocument, so the modified marks stay as they are.
void CTAVRO3Doc::dumpContents()
{
    const QString folder = GetTempFolder();
    if (folder.isEmpty())
        return;
    // The name is added without a separator, so the folder's text has to end with one.
    const QString path = folder + QStringLiteral("CurrentContents.txt");
    // The writer follows links; only this user can plant one in the folder.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    QString error;
    QStringList lost;
    QStringList flattened;
    g_writer(m_pData.get(), path, &error, &lost, &flattened);
    Shell()->Open(path);
}

// True means the command was taken, not that something happened: a cancelled example or a missing
// folder returns true as well, and the base class is then not asked.
bool CTAVRO3Doc::OnCmdMsg(int id)
{
    switch (id) {
    case Res::ID_VIEW_HTML:
        UpdateAllViews(nullptr, HINT_SHOW_HTML);
        return true;
    case ID::HELP_USING:
        UpdateAllViews(nullptr, HINT_SHOW_HELP);
        return true;
    case Res::ID_HELP_USERS_GUIDE:
        // GetProgramFolder has to end with a separator here too, as in OpenExample.
        OpenHelpDocument(GetProgramFolder() + QStringLiteral("TAVRO3_ExerciseGuide.pdf"));
        return true;
    case Res::ID_EXAMPLE_MIXED_OAK:
        OpenExample(QStringLiteral("MixedOak1.TAVRO3"));
        return true;
    case Res::ID_EXAMPLE_EXERCISE1:
        OpenExample(QStringLiteral("Exercise1.TAVRO3"));
        return true;
    case Res::ID_EXAMPLE_EXERCISE2:
        OpenExample(QStringLiteral("Exercise2.TAVRO3"));
        return true;
    case Res::ID_EXAMPLE_EXERCISE3:
        OpenExample(QStringLiteral("Exercise3.TAVRO3"));
        return true;
    case Res::ID_DEBUG_FEATURES:
        toggleDebugFeatures();
        return true;
    case Res::ID_DEBUG_DUMP_ASCII:
        dumpContents();
        return true;
    case Res::ID_DEBUG_DUMP_HTML:
        // Built from the data in memory, so the report can differ from the file on disk.
        ShowHtmlFile(HtmlFileContents(m_pData.get(), CurrentReportEnvironment()),
                     QStringLiteral("report.html"));
        return true;
    case Res::ID_DEBUG_REGISTRY:
        // The function is optional; without one the command does nothing but still counts as
        // handled.
        if (m_registryDialog)
            m_registryDialog(GetFrame());
        return true;
    case Res::ID_DEBUG_OPEN_PROGRAM_FOLDER:
        // The shell is asked only for a folder that exists.
        if (QFileInfo(GetProgramFolder()).isDir())
            Shell()->Open(GetProgramFolder());
        return true;
    case Res::ID_DEBUG_OPEN_TEMP_FOLDER:
        if (QFileInfo(GetTempFolder()).isDir())
            Shell()->Open(GetTempFolder());
        return true;
    default:
        return CDocument::OnCmdMsg(id);
    }
}

bool CTAVRO3Doc::OnUpdateCmdUI(CCmdUI* cmdUI)
{
    // The debug switch is the one item whose state is set here. For other ids false tells the
    // caller that nothing was updated.
    if (cmdUI->m_nID == Res::ID_DEBUG_FEATURES) {
        cmdUI->SetCheck(DebugFeaturesOn() ? 1 : 0);
        return true;
    }
    return false;
}
