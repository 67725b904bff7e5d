// Takes the help pages' screenshots: starts the program on its example
// documents, drives it to each view, dialog and exercise step with the same
// commands and controls a user would use, and saves each window as a PNG.
// With --set screens it takes instead each screen of the program once, under
// plain names (tests/views/ScreensFitTest.cpp opens the same list), and says
// which of them shows a text cut; --set readme takes the README's pictures of
// a whole view or dialog. --font-scale makes the application font that many
// times its point size before any window is made, as a larger desktop font does.
// Usage: tavro_screenshots [--font-scale F] [--set help|screens|readme]
//                          <program folder> <output folder>
// Run it on a real display (tools/screenshots.sh starts Xvfb and a window manager).

#include "app/MainFrm.h"
#include "app/TAVRO3App.h"
#include "app/TAVRO3Doc.h"
#include "app/TAVRO3View.h"
#include "model/DataStructs.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notify.h"
#include "platform/ui/QtMessages.h"
#include "platform/ui/Shell.h"
#include "platform/ui/TabCtrlPlus.h"
#include "resources/KbForms.h"
#include "resources/ModelRunDialogs.h"
#include "resources/SpeciesSettingsDialogs.h"
#include "resources/StandForms.h"
#include "resources/Resources.h"
#include "views/FileReaders.h"
#include "views/ModuleViews.h"
#include "views/common/ImportReaders.h"
#include "views/kb/DialogKbRankings.h"
#include "views/kb/FormViewKnb.h"
#include "views/modelrun/DialogModel.h"
#include "views/modelrun/FormViewTavro.h"
#include "views/settings/DialogRegistry.h"
#include "views/stand/FormViewStand.h"
#include "tests/views/FitCheck.h"
#include "grid/GridCtrlPlus.h"
#include "grid/InPlaceEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>

namespace {

QString g_out;
int g_failures = 0;
// Which screens are saved and under which names (all, as named, when empty).
std::map<QString, QString> g_names;
bool g_check = false;  // say which texts are cut in each picture

// Nothing is handed to the desktop while the pictures are taken.
class QuietShell : public IShell
{
public:
    using IShell::Open;
    bool Open(const QString&, const OpenFailed&) override { return true; }
};

void Settle(int ms = 120)
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QTest::qWait(ms);
    QApplication::processEvents();
}

void Save(QWidget* w, const QString& shot, bool withPopups = false)
{
    QString name = shot;
    if (!g_names.empty()) {
        const auto found = g_names.find(shot);
        if (found == g_names.end())
            return;
        name = found->second;
    }
    Settle();
    const QString path = g_out + "/" + name + ".png";
    // A popup (an open list) is a window of its own: taken from the screen.
    QPixmap picture;
    if (w && withPopups && w->screen()) {
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        picture = w->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height());
    } else if (w) {
        picture = w->grab();
    }
    if (g_check && w)
        for (const QString& problem : LayoutProblems(w))
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(problem));
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "could not take %s\n", qPrintable(name));
        ++g_failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// Runs open, which brings up a modal dialog; once it shows, prepare sets it up,
// it is saved as name and closed with Cancel.
void ShootModal(const QString& name, const std::function<void()>& open,
                const std::function<void(CDialogEx*)>& prepare = {})
{
    bool taken = false;
    QTimer::singleShot(400, [&] {
        auto* dialog = qobject_cast<CDialogEx*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        taken = true;
        if (prepare)
            prepare(dialog);
        Save(dialog, name);
        dialog->reject();
    });
    open();
    Settle();
    if (!taken) {
        std::fprintf(stderr, "no dialog for %s\n", qPrintable(name));
        ++g_failures;
    }
}

// The settings file where a forester's would be, not in the run's own
// folder (a temporary one, so that every run starts from empty settings).
void ShowUsersConfigFolder(CDialogEx* dialog)
{
    const QString runs = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (runs.isEmpty())
        return;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        label->setText(label->text().replace(runs, QStringLiteral("/home/forester/.config")));
}

void Click(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->click();
    Settle();
}

void Choose(QWidget* combo, const QString& text)
{
    auto* c = qobject_cast<QComboBox*>(combo);
    if (!c)
        return;
    const int i = c->findText(text, Qt::MatchStartsWith);
    if (i < 0)
        return;
    c->setCurrentIndex(i);
    emit c->activated(i);
    Settle();
}

void SelectTab(QWidget* tabs, int index)
{
    if (auto* t = qobject_cast<CTabCtrlPlus*>(tabs))
        t->SelectTab(index < 0 ? t->count() + index : index);
    Settle();
}

// Types text into a grid cell as the user does: select it, type, Enter.
void TypeIntoCell(CGridCtrlPlus* grid, int row, int col, const QString& text)
{
    grid->setFocus();
    grid->SelectCell(row, col);
    QTest::keyClick(grid, text.at(0).toLatin1());
    if (QWidget* editor = grid->GetInPlaceEdit()) {
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    Settle(50);
}

// Keys as the user types them into a grid: to the cell's editor while one
// is open, else to the grid (which opens one on a typed character).
void KeysToGrid(CGridCtrlPlus* grid, const QString& keys)
{
    grid->setFocus();
    for (const QChar ch : keys) {
        QWidget* target = grid->IsEditing() && grid->GetInPlaceEdit()
                              ? static_cast<QWidget*>(grid->GetInPlaceEdit())
                              : static_cast<QWidget*>(grid);
        if (ch == u'\n')
            QTest::keyClick(target, Qt::Key_Return);
        else
            QTest::keyClick(target, ch.toLatin1());
        Settle(20);
    }
}

// The export dialog as on an installed program: its preview names the
// program file where the package puts it, not the screenshot taker in a
// build folder.
void ExportAsInstalled(CDialogEx* d)
{
    Choose(d->GetDlgItem(Res::ResultsExportDlg::Variant), "JYR-QV");
    if (auto* preview = qobject_cast<QPlainTextEdit*>(d->GetDlgItem(Res::ResultsExportDlg::Preview)))
        preview->setPlainText(preview->toPlainText().replace(QCoreApplication::applicationFilePath(),
                                                             "/usr/lib/tavro3/tavro3"));
}

int RowOf(const CGridCtrlPlus* grid, int col, const QString& text)
{
    for (int r = 0; r < grid->GetRowCount(); ++r)
        if (grid->GetItemText(r, col) == text)
            return r;
    return -1;
}

struct Program
{
    CTAVRO3App* app;
    CMainFrame* frame() const { return app->GetMainFrame(); }
    CTAVRO3Doc* doc() const { return app->GetDocument(); }
    CTAVRO3View* switcher() const { return frame()->GetSwitcher(); }
    QWidget* view(int module) const { return switcher()->FindModuleView(module); }
    void Module(int module)
    {
        Click(switcher()->GetDlgItem(1005 + module));
    }
    void Example(int command)
    {
        frame()->RouteCommand(command);
        Settle(300);
    }
    CFormViewStand* Stand() { return dynamic_cast<CFormViewStand*>(view(2)); }
    CFormViewKnb* Knb() { return dynamic_cast<CFormViewKnb*>(view(1)); }
    CFormViewTavro* Run() { return dynamic_cast<CFormViewTavro*>(view(3)); }
    void PickResultsStand(int index)
    {
        CFormViewTavro* run = Run();
        run->SelectTab(CFormViewTavro::TAB_RESULTS);
        Settle();
        if (auto* list = qobject_cast<QListWidget*>(run->GetDlgItem(1178))) {
            list->setCurrentRow(index);
            run->OnStandListChange();
        }
        Settle();
    }
};

void ModuleViewsAndDialogs(Program& p)
{
    p.Example(Res::ID_EXAMPLE_EXERCISE1);

    // Species Codes.
    p.Module(0);
    Save(p.frame(), "species-codes");

    // Knowledgebases and their dialogs.
    p.Module(1);
    CFormViewKnb* knb = p.Knb();
    Save(p.frame(), "knowledgebases");
    CGridCtrlPlus* params = knb->GetParameterGrid();
    const int oak = RowOf(params, 0, "northern red oak");
    ShootModal("dlg-kb-species", [&] { knb->OnEditSpeciesParameters(oak < 0 ? 1 : oak, 0); },
               [](CDialogEx* species) {
                   ShootModal("dlg-kb-stumps",
                              [species] { Click(species->GetDlgItem(1218)); });
               });
    Click(knb->GetDlgItem(1095));  // Rankings
    if (CDialogKbRankings* rankings = knb->GetRankingsDialog()) {
        Save(rankings, "dlg-kb-rankings");
        Click(knb->GetDlgItem(1095));
    }
    ShootModal("dlg-kb-submit", [&] { Click(knb->GetDlgItem(1153)); });
    SelectTab(knb->GetDlgItem(1010), -1);  // +Add+
    Click(knb->GetDlgItem(1032));          // Load expert knowledgebase
    Save(p.frame(), "knowledgebases-add");
    SelectTab(knb->GetDlgItem(1010), 0);

    // Stand Data and its dialogs.
    p.Module(2);
    CFormViewStand* stand = p.Stand();
    Save(p.frame(), "stand-plot-data");
    ShootModal("dlg-new-seedlings", [&] { Click(stand->GetDlgItem(1132)); });
    ShootModal("dlg-manage-plots", [&] { Choose(stand->GetDlgItem(1034), "Manage plots"); });
    SelectTab(stand->GetDlgItem(1010), -1);
    Save(p.frame(), "stand-add");
    ShootModal("dlg-excel-access", [&] { Click(stand->GetDlgItem(1080)); },
               [](CDialogEx* d) {
                   SelectTab(d->GetDlgItem(1084), 2);
                   Save(d, "dlg-excel-access-step3");
                   SelectTab(d->GetDlgItem(1084), 0);
               });
    SelectTab(stand->GetDlgItem(1010), 0);

    p.Example(Res::ID_EXAMPLE_EXERCISE2);
    p.Module(2);
    stand = p.Stand();
    SelectTab(stand->GetDlgItem(1010), 1);  // Treated
    SelectTab(stand->GetDlgItem(1011), 1);  // Treatments
    Save(p.frame(), "stand-treatments");
    ShootModal("dlg-treatment", [&] { Click(stand->GetDlgItem(1151)); });
    ShootModal("dlg-treatment-import", [&] { Click(stand->GetDlgItem(1150)); });
    SelectTab(stand->GetDlgItem(1011), 0);

    // Run TAVRO and its dialogs.
    p.Module(3);
    CFormViewTavro* run = p.Run();
    run->SelectTab(CFormViewTavro::TAB_ASSIGN);
    Save(p.frame(), "run-assign");
    CTAVRO3DataStructs* data = p.doc()->GetData();
    ShootModal("dlg-model", [&] {
        CDialogModel dialog(p.frame());
        dialog.Open(data, data->stands.front().get());
        dialog.DoModal();
    });
    p.PickResultsStand(0);
    Save(p.frame(), "run-results");
    ShootModal("dlg-results-export", [&] { Click(run->GetDlgItem(1181)); },
               ExportAsInstalled);
    run->SelectTab(CFormViewTavro::TAB_REPORTS);
    Settle();
    Save(p.frame(), "run-reports");

    ShootModal("dlg-registry", [&] { p.frame()->RouteCommand(Res::ID_DEBUG_REGISTRY); },
               ShowUsersConfigFolder);
}

void Exercise1(Program& p)
{
    p.Example(Res::ID_EXAMPLE_EXERCISE1);
    p.Module(0);
    Save(p.frame(), "ex1-open");

    // A new stand typed from a tally sheet.
    p.Module(2);
    CFormViewStand* stand = p.Stand();
    SelectTab(stand->GetDlgItem(1010), -1);
    Click(stand->GetDlgItem(1036));
    Save(p.frame(), "ex1-new-stand");
    Click(stand->GetDlgItem(1039));  // Create stand
    Click(stand->GetDlgItem(1042));  // Add: the first row, the cursor in its Species cell
    // The guide's keys: Enter after each value; the Enter that ends the
    // stump list leaves the cursor there, and one more Enter adds a row.
    KeysToGrid(stand->GetTallyGrid(), "RO\n4\n1\n1\n11.6\n\nWO\n5\n0\n0\n15.8, 19.3\n");
    Save(p.frame(), "ex1-tally-entry");

    // The example's own stand.
    SelectTab(stand->GetDlgItem(1010), 0);
    Save(p.frame(), "ex1-stand");
    p.Module(1);
    Save(p.frame(), "ex1-knowledgebase");

    p.Example(Res::ID_EXAMPLE_EXERCISE1);  // drop the typed stand, answering No to saving
    p.Module(3);
    CFormViewTavro* run = p.Run();
    run->SelectTab(CFormViewTavro::TAB_ASSIGN);
    Save(p.frame(), "ex1-assign");
    p.PickResultsStand(0);
    Save(p.frame(), "ex1-results");
    run->SelectTab(CFormViewTavro::TAB_REPORTS);
    Settle();
    if (auto* prefix = qobject_cast<QLineEdit*>(run->GetDlgItem(1188))) {
        prefix->setFocus();
        prefix->selectAll();
        QTest::keyClicks(prefix, "Ex1_");
        run->ReportGrid()->setFocus();
    }
    CGridCtrlPlus* reports = run->ReportGrid();
    for (int r = 0; r < reports->GetRowCount(); ++r)
        if (reports->GetItemText(r, 2).isEmpty())  // a report not selected yet
            run->OnReportListDblClick(r);
    Settle();
    Save(p.frame(), "ex1-reports");
    p.PickResultsStand(0);
    ShootModal("ex1-export", [&] { Click(run->GetDlgItem(1181)); },
               ExportAsInstalled);
}

void Exercise2(Program& p)
{
    p.Example(Res::ID_EXAMPLE_EXERCISE2);
    p.Module(2);
    CFormViewStand* stand = p.Stand();
    SelectTab(stand->GetDlgItem(1010), 1);
    SelectTab(stand->GetDlgItem(1011), 1);
    Save(p.frame(), "ex2-treatments");
    ShootModal("ex2-quick-set", [&] { Click(stand->GetDlgItem(1151)); },
               [](CDialogEx* d) {
                   Click(d->GetDlgItem(1138));
                   // Typed, and taken when the cursor leaves the box: the
                   // list then shows which species have that value.
                   if (auto* e = qobject_cast<QLineEdit*>(d->GetDlgItem(1136))) {
                       e->setFocus();
                       e->selectAll();
                       QTest::keyClicks(e, "0.9");
                       QTest::keyClick(e, Qt::Key_Tab);
                   }
               });
    SelectTab(stand->GetDlgItem(1011), 0);
    p.Module(3);
    p.PickResultsStand(0);
    Save(p.frame(), "ex2-results-untreated");
    p.PickResultsStand(1);
    Save(p.frame(), "ex2-results-treated");
}

void Exercise3(Program& p)
{
    p.Example(Res::ID_EXAMPLE_EXERCISE3);
    p.Module(3);
    p.PickResultsStand(0);
    Save(p.frame(), "ex3-results-before");

    p.Module(1);
    CFormViewKnb* knb = p.Knb();
    SelectTab(knb->GetDlgItem(1010), -1);
    Click(knb->GetDlgItem(1015));  // Copy an existing knowledgebase
    Save(p.frame(), "ex3-copy");
    Click(knb->GetDlgItem(1011));  // Create knowledgebase
    if (auto* name = qobject_cast<QLineEdit*>(knb->GetDlgItem(1012))) {
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, "Cove sprouts");
    }
    // White ash, tallied on six plots, is missing from the knowledgebase.
    CGridCtrlPlus* params = knb->GetParameterGrid();
    Click(knb->GetDlgItem(1042));  // Add
    const int ash = params->GetRowCount() - 1;
    TypeIntoCell(params, ash, 0, "WA");
    const char* const values[] = {"7", "5", "3", "0.6", "", "", "3"};
    for (int col = 1; col <= 7; ++col)
        if (*values[col - 1])
            TypeIntoCell(params, ash, col, values[col - 1]);
    Save(p.frame(), "ex3-edited");

    p.Module(3);
    CFormViewTavro* run = p.Run();
    run->SelectTab(CFormViewTavro::TAB_ASSIGN);
    Settle();
    CGridCtrlPlus* assign = run->AssignGrid();
    for (int c = 1; c < assign->GetColumnCount(); ++c)
        if (assign->GetItemText(0, c) == "Cove sprouts")
            run->OnAssignGridDblClick(1, c);
    Settle();
    Save(p.frame(), "ex3-assign");
    p.PickResultsStand(0);
    Save(p.frame(), "ex3-results-after");
}

// Each screen once, opened as a user opens it on an example document.
void Screens(Program& p)
{
    p.Example(Res::ID_EXAMPLE_EXERCISE1);
    p.Module(0);
    Save(p.frame(), "species-codes");
    if (auto* options = qobject_cast<QComboBox*>(FindControl(p.view(0), Res::SpeciesForm::Options))) {
        options->showPopup();
        Settle(300);
        Save(p.frame(), "species-options", true);
        options->hidePopup();
        Settle();
    }

    p.Module(1);
    CFormViewKnb* knb = p.Knb();
    SelectTab(knb->GetDlgItem(Res::KnbForm::Tabs), 0);
    Save(p.frame(), "knowledgebase");
    CGridCtrlPlus* params = knb->GetParameterGrid();
    const int oak = RowOf(params, 0, "northern red oak");
    ShootModal("kb-species", [&] { knb->OnEditSpeciesParameters(oak < 0 ? 1 : oak, 0); },
               [](CDialogEx* species) {
                   ShootModal("kb-stumps", [species] { Click(species->GetDlgItem(1218)); });
               });
    Click(knb->GetDlgItem(1095));  // Rankings
    if (CDialogKbRankings* rankings = knb->GetRankingsDialog()) {
        Save(rankings, "kb-rankings");
        Click(knb->GetDlgItem(1095));
    }
    ShootModal("kb-submit", [&] { Click(knb->GetDlgItem(1153)); });
    SelectTab(knb->GetDlgItem(Res::KnbForm::Tabs), -1);
    Save(p.frame(), "knowledgebase-add");
    SelectTab(knb->GetDlgItem(Res::KnbForm::Tabs), 0);

    p.Module(2);
    CFormViewStand* stand = p.Stand();
    SelectTab(stand->GetDlgItem(Res::StandForm::StandTabs), 0);
    SelectTab(stand->GetDlgItem(Res::StandForm::DataTabs), 0);
    Save(p.frame(), "stand-plot-data");
    ShootModal("new-seedlings", [&] { Click(stand->GetDlgItem(1132)); });
    ShootModal("manage-plots", [&] { Choose(stand->GetDlgItem(1034), "Manage plots"); });
    SelectTab(stand->GetDlgItem(Res::StandForm::StandTabs), -1);
    Save(p.frame(), "stand-add");
    ShootModal("excel-access-step1", [&] { Click(stand->GetDlgItem(1080)); },
               [](CDialogEx* d) {
                   SelectTab(d->GetDlgItem(Res::ExcelAccessDlg::Steps), 1);
                   Save(d, "excel-access-step2");
                   SelectTab(d->GetDlgItem(Res::ExcelAccessDlg::Steps), 0);
               });
    SelectTab(stand->GetDlgItem(Res::StandForm::StandTabs), 0);

    // The treated stand of the second exercise has treatments to show.
    p.Example(Res::ID_EXAMPLE_EXERCISE2);
    p.Module(2);
    stand = p.Stand();
    SelectTab(stand->GetDlgItem(Res::StandForm::StandTabs), 1);
    SelectTab(stand->GetDlgItem(Res::StandForm::DataTabs), 1);
    Save(p.frame(), "stand-treatments");
    ShootModal("stand-treatment", [&] { Click(stand->GetDlgItem(1151)); });
    ShootModal("import-treatments", [&] { Click(stand->GetDlgItem(1150)); });
    SelectTab(stand->GetDlgItem(Res::StandForm::DataTabs), 0);

    p.Example(Res::ID_EXAMPLE_EXERCISE1);
    p.Module(3);
    CFormViewTavro* run = p.Run();
    run->SelectTab(CFormViewTavro::TAB_ASSIGN);
    Save(p.frame(), "run-assign");
    CTAVRO3DataStructs* data = p.doc()->GetData();
    ShootModal("regeneration-model", [&] {
        CDialogModel dialog(p.frame());
        dialog.Open(data, data->stands.front().get());
        dialog.DoModal();
    });
    p.PickResultsStand(0);
    Save(p.frame(), "run-results");
    ShootModal("results-export", [&] { Click(run->GetDlgItem(1181)); });
    run->SelectTab(CFormViewTavro::TAB_REPORTS);
    Settle();
    Save(p.frame(), "run-reports");
    run->SelectTab(CFormViewTavro::TAB_ASSIGN);

    ShootModal("about", [&] { p.frame()->RouteCommand(ID::APP_ABOUT); });
    ShootModal("registry", [&] { p.frame()->RouteCommand(Res::ID_DEBUG_REGISTRY); },
               ShowUsersConfigFolder);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    double fontScale = 1.0;
    QString set = "help";
    while (args.size() >= 2 && args.front().startsWith("--")) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        if (option == "--font-scale")
            fontScale = value.toDouble();
        else if (option == "--set")
            set = value;
        else
            fontScale = 0;
    }
    if (args.size() != 2 || fontScale <= 0 || (set != "help" && set != "screens" && set != "readme")) {
        std::fprintf(stderr, "usage: tavro_screenshots [--font-scale F] [--set help|screens|readme] "
                             "<program folder> <output folder>\n");
        return 2;
    }
    // As a desktop font of that size: before any window is made.
    if (fontScale != 1.0) {
        QFont font = QApplication::font();
        font.setPointSizeF(font.pointSizeF() * fontScale);
        QApplication::setFont(font);
    }
    if (set == "readme")
        g_names = {{"stand-plot-data", "stand-view"},       {"knowledgebase", "knowledgebase-view"},
                   {"run-results", "model-run-results"},   {"kb-species", "kb-species-dialog"},
                   {"kb-stumps", "kb-stump-dialog"},       {"kb-submit", "kb-submit-dialog"},
                   {"registry", "registry-dialog"},        {"species-options", "species-options"},
                   {"about", "about-ok"}};
    g_check = set != "help";
    g_out = QDir(args[1]).absolutePath();
    QDir().mkpath(g_out);
    const QString temp = QDir::temp().filePath("tavro-screenshots");
    QDir().mkpath(temp);
    FakePaths paths(QDir(args[0]).absolutePath(), temp);
    QuietShell shell;
    SetShell(&shell);
    QtMessages messages;
    SetMessages(&messages);
    // A message box (the save question of an example opened over a changed
    // one) is answered No as soon as it shows.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("QMessageBox"))
                QTest::keyClick(w, Qt::Key_N, Qt::AltModifier);
    });
    answer.start(100);

    int code = 0;
    {
        const std::unique_ptr<IFileReaders> readers = MakeProgramFileReaders();
        CTAVRO3App app(QApplication::arguments().mid(0, 1),
                       {.moduleViews = ModuleViews(*readers), .registryDialog = RunRegistryDialog});
        if (!app.InitInstance())
            return 1;
        // The report folder a forester would have chosen with "Folder".
        WriteProfileString("settings", "Report output folder", "/home/forester/TAVRO reports/");
        Program p{&app};
        // The main window at one size for every picture (a first run opens it
        // as tall as the screen allows), larger with the font, never below
        // the size its texts need.
        p.frame()->showNormal();
        Settle(200);
        p.frame()->resize((QSizeF(940, 680) * fontScale).toSize().expandedTo(p.frame()->minimumSizeHint()));
        Settle(500);
        if (set == "help") {
            ModuleViewsAndDialogs(p);
            Exercise1(p);
            Exercise2(p);
            Exercise3(p);
        } else {
            Screens(p);
        }
        p.doc()->SetModifiedFlag(false);
        p.frame()->close();
        Settle();
        app.ExitInstance();
        code = g_failures ? 1 : 0;
    }
    SetMessages(nullptr);
    SetShell(nullptr);
    return code;
}
