/*
 * Gives each test a document and a visible view on temporary folders, filled from the small
 * report. SetUp needs its order: folders, paths, document, view, then Open. TypeIntoCell and Click
 * send Qt key and mouse events to the view's widgets, so tests pass through its input handling.
 */
#include "KbViewFixture.h"

#include "grid/InPlaceEdit.h"
#include "platform/ui/DialogResource.h"

#include <QAbstractButton>
#include <QTest>

void KbView::SetUp()
{
    QDir().mkpath(dir.filePath("prog/Documents"));
    QDir().mkpath(dir.filePath("tmp"));
    paths = std::make_unique<FakePaths>(dir.filePath("prog"), dir.filePath("tmp"));
    doc = std::make_unique<CTAVRO3Doc>();
    ASSERT_TRUE(doc->OnNewDocument());
    view = new CFormViewKnb(readers);
    view->resize(900, 600);
    doc->AddView(view);
    view->show();
    view->OnInitialUpdate();
    Open(TestDataPath("reports/small.tavro3"));
}

void KbView::TearDown()
{
    // view is still null when SetUp stopped at its first ASSERT.
    if (view) {
        doc->RemoveView(view);
        delete view;
    }
    doc.reset();
}

void KbView::Open(const QString& path)
{
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(doc->OnOpenDocument(path)) << path.toStdString();
    messages.shown.clear();
}

void KbView::InstallExpertFile()
{
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(dir.filePath("prog/expert.TAVRO3"));
    ASSERT_TRUE(QFile::copy(TAVRO_TEST_DATA "/../../resources/expert.TAVRO3",
                            dir.filePath("prog/expert.TAVRO3")));
}

int KbView::RowOf(const QString& commonName) const
{
    for (int r = 1; r < grid()->GetRowCount(); ++r)
        if (grid()->GetItemText(r, 0) == commonName)
            return r;
    return -1;
}

void KbView::TypeIntoCell(int row, int col, const QString& text)
{
    grid()->SelectCell(row, col);
    grid()->setFocus();
    // The first character goes to the grid and opens the editor, the rest to the editor, so text
    // must not be empty: for "12" the grid gets 1 and the editor 2.
    QTest::keyClick(grid(), text.at(0).toLatin1());
    QWidget* editor = grid()->GetInPlaceEdit();
    ASSERT_NE(editor, nullptr) << "no editor on " << row << "," << col;
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

void KbView::Click(int id)
{
    auto* button = qobject_cast<QAbstractButton*>(view->GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList KbView::Shown() const
{
    QStringList texts;
    for (const auto& s : messages.shown)
        texts.append(s.text);
    return texts;
}
