// The help pages against the program's layouts: every control of every view
// and dialog is named on its help page, and every page shows its screenshots.

#include "model/RowColumns.h"
#include "resources/KbForms.h"
#include "resources/Resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The path is joined from string literals when compiling, so the tests find the pages from any
// working directory if the test data path is absolute.
const QString kHelpFolder = QStringLiteral(TAVRO_TEST_DATA "/../../resources/help");

// The help page of each layout (the page its Help key or menu command opens).
const QHash<int, QString>& PageOfLayout()
{
    // Built on the first call and shared by the tests below. A layout that Res::Dialog knows but
    // this table lacks fails the first test, so a new dialog needs an entry here.
    static const QHash<int, QString> pages = {
        {Res::IDD_ABOUTBOX, "TAVRO-3 updates.html"},
        {Res::IDD_TAVRO3_FORM, "TAVRO3_ExerciseGuide.html"},
        {Res::IDD_SPECIES_FORM, "Species Codes.html"},
        {Res::IDD_FORM_KNB, "Knowledgebases.html"},
        {Res::IDD_STAND_FORM, "Stand Data.html"},
        {Res::IDD_MODELRUN_FORM, "Run Tavro.html"},
        {Res::IDD_KB_SPECIES, "DialogKbSpecies.html"},
        {Res::IDD_KB_RANKINGS, "DialogKbRankings.html"},
        {Res::IDD_KB_STUMPS, "DialogKbStumps.html"},
        {Res::IDD_KB_SUBMIT, "DialogKbSubmit.html"},
        {Res::IDD_EXCEL_ACCESS_STAND, "DialogExcelAccess.html"},
        {Res::IDD_STAND_NEWSEED, "DialogStandNewSeedling.html"},
        {Res::IDD_STAND_TREATMENT, "DialogStandTreatment.html"},
        {Res::IDD_STAND_TREATMENT_IMPORT, "DialogStandTreatmentImport.html"},
        {Res::IDD_PLOTS, "DialogManagePlots.html"},
        {Res::IDD_MODEL, "DialogModel.html"},
        {Res::IDD_RESULTS_EXPORT, "DialogResultsExport.html"},
        {Res::IDD_REGISTRY, "DialogRegistry.html"},
    };
    return pages;
}

// What the page calls a control that shows no text of its own and has no
// label before it: (layout, control id) -> name on the page.
QString NameOfUntitledControl(int layout, int id)
{
    // The key holds the layout as well because ids recur: 1009 is "message at the top" in most
    // layouts but "message" on the stand form. Names need not be unique; four boxes of the
    // treatment dialog share "probability boxes". Each name must occur as written here, apart from
    // case, in the page's text.
    static const QHash<QPair<int, int>, QString> names = {
        {{Res::IDD_ABOUTBOX, -1}, "program icon"},
        {{Res::IDD_ABOUTBOX, 1007}, "contact"},
        {{Res::IDD_TAVRO3_FORM, 1004}, "program icon"},
        {{Res::IDD_SPECIES_FORM, 1009}, "message at the top"},
        {{Res::IDD_SPECIES_FORM, 1008}, "species-code options"},
        {{Res::IDD_SPECIES_FORM, 1007}, "species grid"},
        {{Res::IDD_FORM_KNB, 1009}, "message at the top"},
        {{Res::IDD_FORM_KNB, 1010}, "Tabs"},
        {{Res::IDD_FORM_KNB, 1007}, "parameter grid"},
        {{Res::IDD_FORM_KNB, 1018}, "path"},
        {{Res::IDD_FORM_KNB, 1017}, "source grid"},
        {{Res::IDD_STAND_FORM, 1009}, "message"},
        {{Res::IDD_STAND_FORM, 1010}, "Stand tabs"},
        {{Res::IDD_STAND_FORM, 1090}, "unit list"},
        {{Res::IDD_STAND_FORM, 1131}, "names of the species that may arrive"},
        {{Res::IDD_STAND_FORM, 1011}, "Plot Data tab"},
        {{Res::IDD_STAND_FORM, 1007}, "tally grid"},
        {{Res::IDD_STAND_FORM, 1008}, "Treatments tab"},
        {{Res::IDD_STAND_FORM, 1040}, "file's path"},
        {{Res::IDD_STAND_FORM, 1041}, "source grid"},
        {{Res::IDD_MODELRUN_FORM, 1009}, "message at the top"},
        {{Res::IDD_MODELRUN_FORM, 1010}, "three tabs"},
        {{Res::IDD_MODELRUN_FORM, 1007}, "assignment grid"},
        {{Res::IDD_MODELRUN_FORM, 1179}, "bar between the list and the grid"},
        {{Res::IDD_MODELRUN_FORM, 1182}, "line above the grid"},
        {{Res::IDD_MODELRUN_FORM, 1011}, "results grid"},
        {{Res::IDD_MODELRUN_FORM, 1169}, "box beside it"},
        {{Res::IDD_MODELRUN_FORM, 1008}, "report list"},
        {{Res::IDD_KB_SPECIES, 1009}, "message at the top"},
        {{Res::IDD_KB_SPECIES, 1023}, "Click here to select multiple species"},
        {{Res::IDD_KB_SPECIES, 1079}, "count beside it"},
        {{Res::IDD_KB_SPECIES, 1033}, "species list"},
        {{Res::IDD_KB_SPECIES, 1068}, "box below it"},
        {{Res::IDD_KB_RANKINGS, 1009}, "message at the top"},
        {{Res::IDD_KB_RANKINGS, 1010}, "tabs"},
        {{Res::IDD_KB_RANKINGS, 1007}, "grid"},
        {{Res::IDD_KB_STUMPS, 1009}, "message at the top"},
        {{Res::IDD_KB_STUMPS, 1220}, "formula"},
        {{Res::IDD_KB_STUMPS, 1007}, "table"},
        {{Res::IDD_KB_SUBMIT, 1009}, "message at the top"},
        {{Res::IDD_KB_SUBMIT, 1082}, "box beside it"},
        {{Res::IDD_KB_SUBMIT, 1157}, "expert knowledgebase list"},
        {{Res::IDD_KB_SUBMIT, 1159}, "Submit to"},
        {{Res::IDD_KB_SUBMIT, 1160}, "Submit to"},
        {{Res::IDD_EXCEL_ACCESS_STAND, 1009}, "message at the top"},
        {{Res::IDD_EXCEL_ACCESS_STAND, 1084}, "step tabs"},
        {{Res::IDD_EXCEL_ACCESS_STAND, 1011}, "step text"},
        {{Res::IDD_EXCEL_ACCESS_STAND, 1096}, "notes"},
        {{Res::IDD_EXCEL_ACCESS_STAND, 1092}, "stand list"},
        {{Res::IDD_EXCEL_ACCESS_STAND, 1094}, "splitter"},
        {{Res::IDD_STAND_NEWSEED, 1009}, "message at the top"},
        {{Res::IDD_STAND_NEWSEED, 1033}, "species list"},
        {{Res::IDD_STAND_TREATMENT, 1009}, "message at the top"},
        {{Res::IDD_STAND_TREATMENT, 1136}, "probability boxes"},
        {{Res::IDD_STAND_TREATMENT, 1144}, "probability boxes"},
        {{Res::IDD_STAND_TREATMENT, 1145}, "probability boxes"},
        {{Res::IDD_STAND_TREATMENT, 1146}, "probability boxes"},
        {{Res::IDD_STAND_TREATMENT, 1223}, "up and down arrows"},
        {{Res::IDD_STAND_TREATMENT, 1224}, "up and down arrows"},
        {{Res::IDD_STAND_TREATMENT, 1225}, "up and down arrows"},
        {{Res::IDD_STAND_TREATMENT, 1226}, "up and down arrows"},
        {{Res::IDD_STAND_TREATMENT, 1192}, "Copy values from a species"},
        {{Res::IDD_STAND_TREATMENT, 1033}, "species list"},
        {{Res::IDD_STAND_TREATMENT_IMPORT, 1009}, "message at the top"},
        {{Res::IDD_STAND_TREATMENT_IMPORT, 1007}, "stand grid"},
        {{Res::IDD_PLOTS, 1183}, "plot list"},
        {{Res::IDD_PLOTS, 1009}, "message"},
        {{Res::IDD_MODEL, 1009}, "message at the top"},
        {{Res::IDD_MODEL, 1217}, "Click here for options"},
        {{Res::IDD_MODEL, 1216}, "stand list"},
        {{Res::IDD_RESULTS_EXPORT, 1009}, "message at the top"},
        {{Res::IDD_RESULTS_EXPORT, 1082}, "box beside it"},
        {{Res::IDD_RESULTS_EXPORT, 1173}, "preview"},
        {{Res::IDD_REGISTRY, 1009}, "message at the top"},
        {{Res::IDD_REGISTRY, 1031}, "key tree"},
        {{Res::IDD_REGISTRY, 1094}, "splitter"},
        {{Res::IDD_REGISTRY, 1007}, "value grid"},
        {{Res::IDD_REGISTRY, 1019}, "status line"},
    };
    // A control not in the table gives an empty name, which the test takes as still unnamed.
    return names.value({layout, id});
}

// A control's own text as the page names it: without the access-key mark,
// and before a colon (labels, and texts the program completes at run time).
QString ControlText(const DlgItem& item)
{
    // "&Stand ID: none" becomes "Stand ID". A text that starts with a colon comes out empty, so
    // its control then needs a name from the table or a label.
    QString text = QString::fromUtf8(item.text).remove(u'&');
    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0)
        text.truncate(colon);
    // Line breaks and runs of blanks become single blanks, as in PageText, so that the two can be
    // compared.
    return text.simplified();
}

// The kinds that may go without a name of their own when a label with text stands right before
// them in the table.
bool IsInput(CtlKind kind)
{
    return kind == CtlKind::Edit || kind == CtlKind::ComboBox || kind == CtlKind::DateTime
           || kind == CtlKind::ListBox || kind == CtlKind::CheckListBox;
}

// Custom covers more than one class, so the class name decides. It is compared by content, not by
// pointer, and only after the test for null.
bool IsSpinButton(const DlgItem& item)
{
    return item.kind == CtlKind::Custom && item.className
           && QLatin1StringView(item.className) == QLatin1StringView("CSpinButtonCtrl");
}

// A page that cannot be opened reads as empty. The first test asserts against that; in the others
// it shows up as missing pictures or column rows.
QString ReadPage(const QString& name)
{
    QFile f(QDir(kHelpFolder).filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The page's text as a reader sees it, blanks run together.
QString PageText(const QString& html)
{
    // Going through a document drops the markup: a name with bold tags in its middle is still
    // found whole, while one that stands only in an attribute, such as a picture's alternative
    // text, does not count.
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText().replace(QChar(0xA0), u' ').simplified();
}

// Every layout the program has, found through the one look-up the program uses.
QList<const DlgResource*> AllLayouts()
{
    // Tries each id from 0 to 1999 and keeps those with a layout. A layout with an id of 2000 or
    // more would go unchecked until the limit is raised.
    QList<const DlgResource*> layouts;
    for (int id = 0; id < 2000; ++id)
        if (const DlgResource* d = Res::Dialog(id))
            layouts.append(d);
    return layouts;
}

}  // namespace

TEST(HelpPages, EveryControlOfEveryLayoutIsNamedOnItsPage)
{
    const QList<const DlgResource*> layouts = AllLayouts();
    // Guards against passing on nothing: if the look-up found too few layouts, the loop below
    // would have little or nothing to check.
    ASSERT_GE(layouts.size(), PageOfLayout().size());
    for (const DlgResource* layout : layouts) {
        SCOPED_TRACE(layout->id);
        ASSERT_TRUE(PageOfLayout().contains(layout->id))
            << "layout " << layout->id << " (" << layout->caption << ") has no help page";
        const QString page = PageOfLayout().value(layout->id);
        const QString html = ReadPage(page);
        ASSERT_FALSE(html.isEmpty()) << page.toStdString();
        const QString text = PageText(html);
        // An empty caption is skipped, but the pointer itself must not be null. Unlike the control
        // names below, the caption must match in case.
        if (*layout->caption) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(layout->caption)))
                << page.toStdString() << " does not name its dialog " << layout->caption;
        }
        // These two carry over from one control to the next, so the order of items in the layout
        // table matters: a label must come directly before its field, and a field directly before
        // its arrows.
        const DlgItem* previous = nullptr;
        bool previousNamed = false;
        for (int i = 0; i < layout->count; ++i) {
            const DlgItem& item = layout->items[i];
            QString name = ControlText(item);
            // The control's own text comes first, then the table of names; only when both are
            // empty may the label before it stand in.
            if (name.isEmpty())
                name = NameOfUntitledControl(layout->id, item.id);
            // A field is named by the label before it, the arrows by their field;
            // the label and the field are checked themselves.
            const bool labelled =
                (previous && previous->kind == CtlKind::Static && !ControlText(*previous).isEmpty()
                 && IsInput(item.kind))
                || (IsSpinButton(item) && previousNamed);
            // Moved on only after labelled is worked out, and before the continue, so that a
            // skipped field still counts as the previous control. For a label "Age:", an edit and
            // a spin button, the label is looked up as "Age", the edit passes by its label and the
            // arrows pass by the edit.
            previous = &item;
            previousNamed = true;
            if (name.isEmpty() && labelled)
                continue;
            // A nameless control ends the whole test here, so previousNamed is true for every
            // control after the first.
            ASSERT_FALSE(name.isEmpty())
                << "control " << item.id << " of layout " << layout->id
                << " shows no text: give it a name here and explain it on " << page.toStdString();
            // A match inside a longer word or sentence is enough, so a short name such as "grid"
            // is easily found; longer names make the check stricter.
            EXPECT_TRUE(text.contains(name, Qt::CaseInsensitive))
                << page.toStdString() << " does not name control " << item.id << " \""
                << name.toStdString() << "\"";
        }
    }
}

// Each view and dialog page shows at least one screenshot, and every picture a
// page shows is in the repository.
TEST(HelpPages, EveryPageShowsItsScreenshotsAndEveryPictureExists)
{
    // Captures the value of src in double quotes, whatever attributes come before it in the tag. A
    // picture whose src is in single quotes is not seen.
    const QRegularExpression img(QStringLiteral("<img[^>]*src=\"([^\"]+)\""),
                                 QRegularExpression::CaseInsensitiveOption);
    // Goes through the folder, not the table, so pages that belong to no layout have their
    // pictures checked too.
    const QStringList pages = QDir(kHelpFolder).entryList({"*.html"}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        int images = 0;
        for (auto it = img.globalMatch(ReadPage(page)); it.hasNext();) {
            const QString src = it.next().captured(1);
            ++images;
            // Paths are taken relative to the help folder. These are expectations, not asserts, so
            // one run reports every bad picture of every page.
            EXPECT_TRUE(src.startsWith("images/")) << src.toStdString();
            EXPECT_TRUE(QFileInfo(QDir(kHelpFolder).filePath(src)).isFile()) << src.toStdString();
        }
        // Only pages of a layout must have a picture, and the about box's page is exempt from
        // that.
        if (PageOfLayout().values().contains(page) && page != "TAVRO-3 updates.html") {
            EXPECT_GT(images, 0) << "no screenshot";
        }
    }
}

// Each editing grid's columns are rows of a column table on its help page,
// in the grid's order: a column added to a row kind's table is explained.
TEST(HelpPages, EveryGridColumnIsExplainedInOrder)
{
    // The titles come from the column tables themselves, so adding a grid column changes what the
    // page must hold without an edit here. The stand page is listed twice because it explains two
    // grids.
    const struct
    {
        const char* page;
        QStringList titles;
    } grids[] = {
        {"Stand Data.html", ColumnTitles(kObsColumns, ColumnPlace::Grid)},
        {"Stand Data.html", ColumnTitles(kTreatmentColumns, ColumnPlace::Grid)},
        {"Knowledgebases.html", ColumnTitles(kKbColumns, ColumnPlace::Grid)},
    };
    // Takes the first cell of a row only when the tags follow each other directly, without
    // attributes or blanks, and the cell holds plain text. Header rows with th cells are passed
    // over, and a title with markup inside it would be missed.
    const QRegularExpression firstCell(QStringLiteral("<tr><td>([^<]+)</td>"));
    for (const auto& g : grids) {
        SCOPED_TRACE(g.page);
        ASSERT_FALSE(g.titles.isEmpty());
        QStringList rows;
        for (auto it = firstCell.globalMatch(ReadPage(QString::fromUtf8(g.page))); it.hasNext();)
            rows.append(it.next().captured(1).simplified());
        // The rows of all tables on the page form one list, and the titles must stand in it as one
        // unbroken run. The bars at both ends make the titles match whole: "|Age|DBH|" is found in
        // "|Species|Age|DBH|" but not in "|Stage|DBH|" or "|Age|Height|DBH|".
        const QString joined = g.titles.join(u'|');
        EXPECT_TRUE((u'|' + rows.join(u'|') + u'|').contains(u'|' + joined + u'|'))
            << "the page's column rows " << rows.join(u'|').toStdString() << " do not hold "
            << joined.toStdString();
    }
}
