/*
 * Holds the program's menu, toolbar, key and string tables, lays out the About box and the
 * switcher bar, and draws the program icon and check images. Callers get spans or pointers into
 * static arrays, which stay valid for the whole run and need no freeing. Dialog() is the common
 * entry for layouts: it tries the two built here, then those of the stand, species and model-run
 * modules, and leaves the rest to KbDialog. Images are drawn anew on each call and, being pixmaps,
 * need a running QGuiApplication.
 */
#include "resources/Resources.h"
#include "resources/AppForms.h"
#include "resources/KbForms.h"

#include "platform/ui/CmdTarget.h"
#include "platform/ui/LayoutTree.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace Res {
namespace {

using K = MenuKind;

// A flat list that nests by its markers: Popup opens a level and End closes the innermost one, so
// the two must balance. After "&Aqua Style", three End rows close Office 2007, Application Look
// and View in turn. Text after a tab is part of the label; Ctrl+N, Ctrl+O and Ctrl+S are bound in
// kAccelerators, so a changed key must be changed in both tables.
const MenuItem kMainMenu[] = {
    {K::Popup, 0, "&File"},
    {K::Item, ID::FILE_NEW, "&New\tCtrl+N"},
    {K::Item, ID::FILE_OPEN, "&Open...\tCtrl+O"},
    {K::Item, ID::FILE_SAVE, "&Save\tCtrl+S"},
    {K::Item, ID::FILE_SAVE_AS, "Save &As..."},
    {K::Separator},
    {K::Item, ID::FILE_MRU_FILE1, "Recent File"},
    {K::Separator},
    {K::Item, ID::APP_EXIT, "E&xit"},
    {K::End},
    {K::Popup, 0, "&Edit"},
    {K::Item, ID::EDIT_SELECT_ALL, "Select &All"},
    {K::Item, ID::EDIT_COPY, "Copy"},
    {K::End},
    {K::Popup, 0, "&View"},
    {K::Item, ID_VIEW_HTML, "Display data in HTML file"},
    {K::Separator},
    {K::Popup, 0, "&Toolbars and Docking Windows"},
    {K::Item, ID::VIEW_TOOLBAR, "Standard"},
    {K::Item, ID::VIEW_STATUS_BAR, "&Status Bar"},
    {K::End},
    {K::Popup, 0, "&Application Look"},
    {K::Item, ID_VIEW_APPLOOK_WIN_2000, "Windows &2000"},
    {K::Item, ID_VIEW_APPLOOK_OFF_XP, "Office &XP"},
    {K::Item, ID_VIEW_APPLOOK_WIN_XP, "&Windows XP"},
    {K::Item, ID_VIEW_APPLOOK_OFF_2003, "Office 200&3"},
    {K::Item, ID_VIEW_APPLOOK_VS_2005, "Visual Studio 200&5"},
    {K::Item, ID_VIEW_APPLOOK_VS_2008, "Visual Studio 200&8"},
    {K::Popup, 0, "Office 200&7"},
    {K::Item, ID_VIEW_APPLOOK_OFF_2007_BLUE, "&Blue Style"},
    {K::Item, ID_VIEW_APPLOOK_OFF_2007_BLACK, "B&lack Style"},
    {K::Item, ID_VIEW_APPLOOK_OFF_2007_SILVER, "&Silver Style"},
    {K::Item, ID_VIEW_APPLOOK_OFF_2007_AQUA, "&Aqua Style"},
    {K::End},
    {K::End},
    {K::End},
    {K::Popup, 0, "&Help"},
    {K::Item, ID_HELP_USERS_GUIDE, "Users Guide"},
    {K::Item, ID_HELP_WEB_SITE, "TAVRO-3 web site"},
    {K::Item, ID::HELP_USING, "&Help using this module\tF1"},
    {K::Separator},
    {K::Popup, 0, "Load &Example Data"},
    {K::Item, ID_EXAMPLE_MIXED_OAK, "Mixed Oak"},
    {K::Popup, 0, "Users Guide"},
    {K::Item, ID_EXAMPLE_EXERCISE1, "Exercise 1"},
    {K::Item, ID_EXAMPLE_EXERCISE2, "Exercise 2"},
    {K::Item, ID_EXAMPLE_EXERCISE3, "Exercise 3"},
    {K::End},
    {K::End},
    {K::Popup, 0, "&Debug"},
    {K::Item, ID_DEBUG_FEATURES, "Display Debug Features"},
    {K::Item, ID_DEBUG_DUMP_ASCII, "Dump contents to ASCII file"},
    {K::Item, ID_DEBUG_DUMP_HTML, "Dump contents to HTML file"},
    {K::Item, ID_DEBUG_OPEN_PROGRAM_FOLDER, "Open TAVRO-3 Program Folder"},
    {K::Item, ID_DEBUG_OPEN_TEMP_FOLDER, "Open TAVRO-3 Temporary Folder"},
    {K::Item, ID_DEBUG_REGISTRY, "Registry Entries"},
    {K::End},
    {K::Separator},
    {K::Item, ID::APP_ABOUT, "&About TAVRO-3..."},
    {K::End},
};

// Both toolbars hold the same buttons; glyphs come from the style.
const ToolbarButton kToolbar[] = {
    {ID::FILE_NEW, QStyle::SP_FileIcon},
    {ID::FILE_OPEN, QStyle::SP_DialogOpenButton},
    {ID::FILE_SAVE, QStyle::SP_DialogSaveButton},
    {0, 0},
    {ID_VIEW_HTML, QStyle::SP_FileDialogContentsView},
    {0, 0},
    {ID::APP_ABOUT, QStyle::SP_MessageBoxInformation},
};

// A command may have several keys, but each key appears once. Cut, paste, undo and the two pane
// commands have no row in kMainMenu, so among these tables only this one reaches them.
const Accelerator kAccelerators[] = {
    {"Ctrl+C", ID::EDIT_COPY},       {"Ctrl+Ins", ID::EDIT_COPY},
    {"Shift+Del", ID::EDIT_CUT},     {"Ctrl+X", ID::EDIT_CUT},
    {"Ctrl+V", ID::EDIT_PASTE},      {"Shift+Ins", ID::EDIT_PASTE},
    {"Alt+Backspace", ID::EDIT_UNDO}, {"Ctrl+Z", ID::EDIT_UNDO},
    {"Ctrl+N", ID::FILE_NEW},        {"Ctrl+O", ID::FILE_OPEN},
    {"Ctrl+S", ID::FILE_SAVE},       {"F6", ID::NEXT_PANE},
    {"Shift+F6", ID::PREV_PANE},     {"Ctrl+A", ID::EDIT_SELECT_ALL},
};

// The icon beside the texts, the buttons in a row below them.
Lay::Node AboutLayout()
{
    using namespace Lay;
    namespace Id = AboutDlg;
    // The contact text gets the spare height through its factor of 1 and starts empty; its wording
    // is kept in kStrings under IDS_ABOUT_CONTACT. The leading Stretch() in the last row pushes
    // the buttons to the right.
    return Column(
        {Row({Ctl({Id::Icon, CtlKind::Icon}, 0, Qt::AlignTop), Gap(2),
              Column({Ctl({Id::Version, CtlKind::Static, "Version:"}),
                      Ctl({Id::CompileDate, CtlKind::Static, "Compile date:"}), Gap(),
                      Ctl({Id::Contact, CtlKind::Static, "", Style::WordWrap}, 1)})}),
         Gap(),
         Row({Stretch(), Ctl({Id::ReleaseNotes, CtlKind::Button, "Release notes"}),
              Ctl({Id::WebSite, CtlKind::Button, "Web Site"}), Ctl({Id::Close, CtlKind::DefButton, "OK"})})});
}

// The bar across the top; the switcher puts the module views below it.
Lay::Node SwitcherLayout()
{
    using namespace Lay;
    namespace Id = SwitcherForm;
    // Only the first radio button carries Style::Group, which makes the four one exclusive set;
    // giving it to a later one would split the set.
    return Column(
        {Row({Ctl({Id::Icon, CtlKind::Icon, "", Style::Notify}), Gap(2),
              Ctl({Id::SpeciesCodes, CtlKind::Radio, "Species Codes", Style::Group | Style::PushLike}),
              Ctl({Id::Knowledgebases, CtlKind::Radio, "Knowledgebases", Style::PushLike}),
              Ctl({Id::StandData, CtlKind::Radio, "Stand Data", Style::PushLike}),
              Ctl({Id::RunTavro, CtlKind::Radio, "Run TAVRO", Style::PushLike}), Stretch(),
              Ctl({Id::Version, CtlKind::Static, "Version: 8.8.8.8", Style::Notify}, 0, Qt::AlignTop)})});
}

// One row of the string table.
struct StringEntry
{
    int id;
    // UTF-8, as LoadString decodes it that way; it points at a literal, so nothing owns or frees
    // it.
    const char* text;
};

// The IDR_MAINFRAME text is an MFC-style document string: seven fields told apart by position and
// separated by newlines. The second field is empty, so its double newline must stay or the later
// fields, such as the file filter and the extension, would move up by one.
const StringEntry kStrings[] = {
    {IDR_MAINFRAME,
     "TAVRO-3\n\nTAVRO-3\nTAVRO-3 Files (*.TAVRO3)\n.TAVRO3\nTAVRO3.Document\nTAVRO-3.Document"},
    {IDS_TOOLBAR_STANDARD, "Standard"},
    {IDS_TOOLBAR_CUSTOMIZE, "Customize..."},
    {IDS_EDIT_MENU, "Edit"},
    {IDS_WEB_SITE, "https://example.org/tavro3/"},
    {IDS_ABOUT_CONTACT,
     "TAVRO-3 is kept by the regeneration modelling group of ORVA Fenwold.\n\n"
     "Questions and suggestions:\n"
     "ORVA Fenwold, Regeneration Modelling\n"
     "Forest Sciences Building, 12 Hollow Lane\n"
     "Fenwold"},
};

}  // namespace

// The span takes its length from the array, so rows can be added to the table without a count to
// update.
std::span<const MenuItem> MainMenu()
{
    return kMainMenu;
}

std::span<const ToolbarButton> Toolbar(int id)
{
    if (id == IDR_MAINFRAME || id == IDR_MAINFRAME_256)
        return kToolbar;
    // An empty span lets a caller loop over the result without checking the id first.
    return {};
}

std::span<const Accelerator> MainAccelerators()
{
    return kAccelerators;
}

// The first match wins, so layout ids must be unique across all the modules. For example, 330
// passes the two entries here, the six stand layouts and the two species ones, then matches the
// second model-run entry. An early match returns before the later modules' tables are asked for.
const DlgResource* Dialog(int id)
{
    // The items come from the trees, made at first use.
    static const DlgResource kDialogs[] = {
        Lay::Resource(IDD_ABOUTBOX, "About TAVRO-3", AboutLayout),
        Lay::Resource(IDD_TAVRO3_FORM, "", SwitcherLayout),
    };
    // The loop variable has to be a reference: its address is returned, and a copy would be gone
    // once the function ends.
    for (const DlgResource& d : kDialogs)
        if (d.id == id)
            return &d;
    // The span is a temporary, but the address taken points into the static array behind it and so
    // outlives the loop.
    for (const DlgResource& d : StandDialogs())
        if (d.id == id)
            return &d;
    for (const DlgResource& d : SpeciesSettingsDialogs())
        if (d.id == id)
            return &d;
    for (const DlgResource& d : ModelRunDialogs())
        if (d.id == id)
            return &d;
    // Knowledgebase ids such as 313 match nothing above and are resolved here; the null for an
    // unknown id comes from this call too.
    return KbDialog(id);
}

// Returns a fresh QString. An unknown id gives a null one, which isEmpty() does not tell apart
// from an entry with no text.
QString LoadString(int id)
{
    for (const StringEntry& s : kStrings)
        if (s.id == id)
            return QString::fromUtf8(s.text);
    return {};
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Each size is drawn separately rather than scaled from one picture, which keeps the small
    // icons sharp.
    for (int size : {16, 32, 48, 64}) {
        QPixmap pm(size, size);
        // A new pixmap's contents are undefined, so it has to be cleared before painting.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // All coordinates below are fractions of the side. At 32 pixels the tree's tip, 0.66 by
        // 0.06, falls at about 21.1 by 1.9.
        const qreal s = size;
        // A young conifer over a cut stump: regeneration after harvest.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x6b, 0x4a, 0x2b));
        p.drawRect(QRectF(s * 0.08, s * 0.72, s * 0.34, s * 0.2));
        p.setBrush(QColor(0xc9, 0xa2, 0x6b));
        // Centred on the stump's top edge at 0.72 and drawn after the side, so it covers that edge
        // and reads as the cut face.
        p.drawEllipse(QRectF(s * 0.08, s * 0.66, s * 0.34, s * 0.12));
        QPainterPath tree;
        tree.moveTo(s * 0.66, s * 0.06);
        tree.lineTo(s * 0.94, s * 0.78);
        tree.lineTo(s * 0.38, s * 0.78);
        tree.closeSubpath();
        p.setBrush(QColor(0x2e, 0x7d, 0x32));
        // Painted after the stump because the two overlap: the tree's left corner is at 0.38,
        // while the stump reaches 0.42.
        p.drawPath(tree);
        p.setBrush(QColor(0x6b, 0x4a, 0x2b));
        // The trunk spans 0.62 to 0.70, centred under the tip at 0.66, and starts at 0.78 where
        // the crown ends.
        p.drawRect(QRectF(s * 0.62, s * 0.78, s * 0.08, s * 0.16));
        // The painter must finish before the icon takes the pixmap.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// Index 0 gives a green box with a white tick; every other value, not just 1, gives the outlined
// box with a black tick.
QPixmap CheckImage(int index)
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(index == 0 ? QBrush(QColor(0x2e, 0x7d, 0x32)) : QBrush(Qt::NoBrush));
    // The half-pixel inset centres the 1-pixel pen on the outermost pixels, so the border fills 0
    // to 1 and 11 to 12 without being clipped.
    p.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 2, 2);
    QPen tick(index == 0 ? Qt::white : Qt::black, 1.6);
    p.setPen(tick);
    // Y grows downwards, so the stroke drops to 8.6 and then rises to 3.4. A polyline is never
    // filled, so the brush set for the box has no effect on it.
    p.drawPolyline(QPolygonF({QPointF(2.8, 6.2), QPointF(5.0, 8.6), QPointF(9.2, 3.4)}));
    // The return value is made before the local painter is destroyed, so painting is ended
    // explicitly first.
    p.end();
    return pm;
}

}  // namespace Res
