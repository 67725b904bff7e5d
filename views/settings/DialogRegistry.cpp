/*
 * Shows the stored settings as a tree of groups beside a grid of values, and deletes either after
 * a confirmation. Each tree item carries an index into m_keyPaths; a selection change turns it
 * into a group path, which fills the status line and the grid. Filling goes through
 * UpdateData(false): the tree is built only while it is empty, whereas the grid is refilled each
 * time. Deleting a group therefore clears the tree first, while deleting a value leaves tree and
 * selection alone. Deletions go straight to the profile, so closing the dialog has nothing left to
 * save or undo.
 */
#include "views/settings/DialogRegistry.h"

#include "grid/GridCtrlPlus.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/ui/ConnectControl.h"
#include "platform/ui/LayoutTree.h"
#include "platform/ui/SplitterCtrl.h"
#include "resources/Resources.h"
#include "resources/SpeciesSettingsDialogs.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>

namespace Ids = Res::RegistryDlg;

namespace {

// Item data under this role is an integer index into m_keyPaths, not the path text itself.
constexpr int kPathRole = Qt::UserRole;
// The narrowest either pane may be made with the bar.
constexpr int kPaneMin = 95;

}  // namespace

CDialogRegistry::CDialogRegistry(QWidget* parent)
    : CResizableDialog(Res::IDD_REGISTRY, QStringLiteral("Registry entries"),
                       QStringLiteral("DialogRegistry.pdf"), QSize(550, 375), parent)
{
    m_message =
        QStringLiteral("Below are the TAVRO-3 settings, kept in the file \"") + Profile().Path()
        + QStringLiteral("\".  ")
        + QStringLiteral("If you select an key from the list on the left, it's values will be "
                         "displayed in the table on the right.  ")
        + QStringLiteral("Normally, changing the settings is a dangerous undertaking, "
                         "especially for a novice.  ")
        + QStringLiteral("If you don't know what you're doing, it's best to get out of here now.  ")
        + QStringLiteral("To delete a key or a value, select it on the list and press the "
                         "<Delete> key.  ");
}

QTreeWidget* CDialogRegistry::GetTree() const
{
    return m_tree;
}

bool CDialogRegistry::OnInitDialog()
{
    // Plain text keeps the "<Delete>" in the message visible; a label left to detect the format
    // could take it for markup.
    if (auto* message = qobject_cast<QLabel*>(GetDlgItem(Ids::Message)))
        message->setTextFormat(Qt::PlainText);
    if (auto* status = qobject_cast<QLabel*>(GetDlgItem(Ids::Status))) {
        status->setTextFormat(Qt::PlainText);
        // A path of any length: the line keeps the dialog's width, and its
        // height while empty.
        status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        status->setMinimumHeight(status->fontMetrics().height());
    }
    m_tree = qobject_cast<QTreeWidget*>(GetDlgItem(Ids::Tree));
    if (QTreeWidget* tree = m_tree) {
        tree->setMinimumWidth(kPaneMin);
        tree->setRootIsDecorated(true);
        ConnectControl(tree, &QTreeWidget::itemSelectionChanged, this, &CDialogRegistry::OnTreeSelChange);
        tree->installEventFilter(this);
    }
    m_splitter = qobject_cast<CSplitterCtrl*>(GetDlgItem(Ids::Splitter));
    m_grid = qobject_cast<CGridCtrlPlus*>(GetDlgItem(Ids::Grid));
    if (m_grid) {
        m_grid->setMinimumWidth(kPaneMin);
        // The grid itself is watched for the Delete key, its viewport for resizes; eventFilter
        // tells them apart by the watched object.
        m_grid->installEventFilter(this);
        m_grid->viewport()->installEventFilter(this);
    }
    return CResizableDialog::OnInitDialog();
}

void CDialogRegistry::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, Ids::Splitter, m_splitter);
    DDX_Control(pDX, Ids::Grid, m_grid);
    // Only the direction from data to controls fills the lists; reading the controls back leaves
    // them as they are.
    if (!pDX->m_bSaveAndValidate) {
        FillKeyTree();
        FillValueGrid();
    }
    DDX_Text(pDX, Ids::Message, m_message);
    DDX_Text(pDX, Ids::Status, m_status);
}

// ---------------------------------------------------------------------------
// Tree and grid

void CDialogRegistry::FillKeyTree()
{
    // A tree that has items is kept, so a refill after deleting a value does not lose the
    // selection. A caller that wants it rebuilt must clear it first.
    QTreeWidget* tree = GetTree();
    if (!tree || tree->topLevelItemCount() > 0)
        return;
    // Indexes are taken from the list's size as items are added, so it must start empty for the
    // root to get index 0.
    m_keyPaths.clear();
    // No file: no setting was ever stored, or all were deleted.
    if (!QFileInfo(Profile().Path()).isFile()) {
        // This item gets no index data, so selecting it counts as no selection and Delete does
        // nothing on it.
        tree->addTopLevelItem(
            new QTreeWidgetItem(QStringList{QStringLiteral("could not find registry entry")}));
        return;
    }
    AddKeyToTree(QStringLiteral("TAVRO-3"), QString(), nullptr);
}

// Adds one group and then, by recursion, everything below it. The index is taken just before the
// path is appended, so both stay in step. With a group A holding B, followed by a group C, the
// root gets 0 with an empty path, A gets 1, "A\B" gets 2 and C gets 3. A null parentItem makes a
// top-level item.
void CDialogRegistry::AddKeyToTree(const QString& name, const QString& path, void* parentItem)
{
    auto* parent = static_cast<QTreeWidgetItem*>(parentItem);
    auto* item = new QTreeWidgetItem(QStringList{name});
    item->setData(0, kPathRole, int(m_keyPaths.size()));
    m_keyPaths.append(path);
    if (parent)
        parent->addChild(item);
    else
        GetTree()->addTopLevelItem(item);
    for (const QString& sub : Profile().SubSections(path))
        AddKeyToTree(sub, path.isEmpty() ? sub : path + QLatin1Char('\\') + sub, item);
}

int CDialogRegistry::GetSelectedKeyIndex() const
{
    QTreeWidget* tree = GetTree();
    const QList<QTreeWidgetItem*> selected = tree ? tree->selectedItems() : QList<QTreeWidgetItem*>();
    if (selected.isEmpty())
        return -1;
    const QVariant index = selected.first()->data(0, kPathRole);
    // The bound check covers items whose index outlived a cleared m_keyPaths; a missing index
    // gives -1 as well.
    return index.isValid() && index.toInt() < m_keyPaths.size() ? index.toInt() : -1;
}

void CDialogRegistry::FillValueGrid()
{
    if (!m_grid)
        return;
    // Cutting the grid down to its heading row drops the previous group's rows before the new ones
    // are counted.
    m_grid->SetRowCount(1);
    m_grid->SetColumnCount(2);
    m_grid->SetFixedRowCount(1);
    m_grid->SetItemText(0, 0, QStringLiteral("Name"));
    m_grid->SetItemText(0, 1, QStringLiteral("Value"));
    m_valueNames.clear();
    m_valueTexts.clear();
    const int index = GetSelectedKeyIndex();
    const QString section = m_keyPaths.value(index);
    // The root's path is empty, and so is the value() result for -1, so the index rather than the
    // text decides whether something is selected. The root is listed without the existence check
    // that named groups need.
    if (index >= 0 && (index == 0 || Profile().SectionExists(section))) {
        // One text per value: the profile keeps only strings and numbers.
        for (const QString& name : Profile().Entries(section)) {
            // Names and texts grow together, one entry each per value, so the same position serves
            // both; grid row r shows entry r - 1.
            m_valueNames.append(name);
            if (Profile().EntryType(section, name) == CProfile::Type::Int)
                m_valueTexts.append(QString::number(Profile().GetInt(section, name, 0)));
            else
                m_valueTexts.append(Profile().GetString(section, name));
        }
    }
    m_grid->SetRowCount(1 + int(m_valueNames.size()));
    for (int i = 0; i < m_valueNames.size(); ++i) {
        m_grid->SetItemText(i + 1, 0, m_valueNames[i]);
        m_grid->SetItemText(i + 1, 1, m_valueTexts[i]);
        // The flag is added to the cell's present format so that its other bits survive.
        m_grid->SetItemFormat(i + 1, 1,
                              m_grid->GetItemFormat(i + 1, 1) | GridFormat::EndEllipsis);
    }
    m_grid->AutoSize();
    FitColumnKeepingText(m_grid, 1, 50);
}

void CDialogRegistry::OnTreeSelChange()
{
    const int index = GetSelectedKeyIndex();
    if (index < 0) {
        m_status.clear();
    } else {
        // The file and the group in place of a registry path.
        m_status = QDir::toNativeSeparators(Profile().Path());
        // For the group "A\B" the line reads as the file path followed by " [A\B]"; for the root
        // it is the file path alone.
        if (!m_keyPaths[index].isEmpty())
            m_status += QStringLiteral(" [") + m_keyPaths[index] + QLatin1Char(']');
    }
    SetDlgItemText(Ids::Status, m_status);
    FillValueGrid();
}

// ---------------------------------------------------------------------------
// Deleting

bool CDialogRegistry::eventFilter(QObject* watched, QEvent* event)
{
    // The value column takes the spare width of the grid's cell area.
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::Resize
        && m_grid->GetColumnCount() > 1)
        FitColumnKeepingText(m_grid, 1, 50);
    if ((watched == GetTree() || watched == m_grid)
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Accepting the override makes Qt deliver Delete as an ordinary key press instead of
        // firing a shortcut bound to it. The deletion then happens once, on that key press.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        OnDeleteKey(watched == m_grid);
        return true;
    }
    return CResizableDialog::eventFilter(watched, event);
}

bool CDialogRegistry::OnDeleteKey(bool inGrid)
{
    const int index = GetSelectedKeyIndex();
    if (index < 0)
        return true;
    const QString section = m_keyPaths[index];
    // The profile is asked again because the tree may list a group that has since gone; in that
    // case nothing is asked or deleted. The root has no section name, so the file's existence
    // stands in for it.
    const bool opens = index == 0 ? QFileInfo(Profile().Path()).isFile()
                                  : Profile().SectionExists(section);
    if (!opens)
        return true;
    if (inGrid)
        DeleteFocusedValue();
    else
        DeleteSelectedKey(index);
    return true;
}

// Composes a question that fits what would be lost, then deletes and rebuilds the whole tree. A
// group with 2 values and 1 sub-key gets two paragraphs, one for each count; a group with neither
// gets the harmless wording. The root has its own text. Answering anything but Yes leaves
// everything untouched.
void CDialogRegistry::DeleteSelectedKey(int index)
{
    const QString section = m_keyPaths[index];
    QString question;
    if (index == 0) {
        question = QStringLiteral("Are you sure you want to delete everything?  ")
                   + QStringLiteral("This means that you'll go back to all default settings.  ")
                   + QStringLiteral("Actually, this is one of the safest things you can do here.  ")
                   + QStringLiteral("It will be just as if you just installed TAVRO-3 for the "
                                    "first time.  ");
    } else {
        const auto values = Profile().Entries(section).size();
        if (values > 0)
            question = QStringLiteral("This key has ") + QString::number(values)
                       + QStringLiteral(" values.  ")
                       + QStringLiteral("If you delete this all the values will be deleted.  ");
        // Counts the next level only; deeper groups are not included in the number.
        const auto subKeys = Profile().SubSections(section).size();
        if (subKeys > 0) {
            if (!question.isEmpty())
                question += QStringLiteral("\n\n");
            question += QStringLiteral("This key has ") + QString::number(subKeys)
                        + QStringLiteral(" sub-keys.  ")
                        + QStringLiteral("If you delete this all the sub-keys will also be "
                                         "deleted.  ");
        }
    }
    if (question.isEmpty())
        question = QStringLiteral("Well, I don't see much trouble here.  ")
                   + QStringLiteral("There aren't any sub-keys and there aren't any values under "
                                    "this key.  ")
                   + QStringLiteral("So this shouldn't be any problem.  ");
    if (MessageBox(question + QStringLiteral("\n\nAre you sure you want to continue?"),
                   Msg::YesNo | Msg::IconQuestion, this)
        != Msg::IdYes)
        return;
    if (!Profile().DeleteSection(section))
        MessageBox(Profile().LastError(), Msg::Ok | Msg::IconError, this);
    // The rebuild also runs after a failed delete, so the tree shows what the profile holds now.
    // Emptying the tree is what lets FillKeyTree work again, and the new items start unselected,
    // which is why the status is emptied too.
    if (QTreeWidget* tree = GetTree())
        tree->clear();
    m_keyPaths.clear();
    m_status.clear();
    UpdateData(false);
}

void CDialogRegistry::DeleteFocusedValue()
{
    const int row = m_grid->GetFocusCell().row;
    // Row 0 is the heading. With three values, rows 1 to 3 pass and map to entries 0 to 2.
    if (row < 1 || row > m_valueNames.size())
        return;
    // Taken from the lists filled from the profile rather than from the cells, whose text may have
    // been edited.
    const QString name = m_valueNames[row - 1];
    const QString value = m_valueTexts[row - 1];
    if (name.isEmpty())
        return;
    if (MessageBox(QStringLiteral("Are you sure you want to delete '") + name
                       + QStringLiteral("' with the value '") + value + QStringLiteral("'?"),
                   Msg::YesNo | Msg::IconQuestion, this)
        != Msg::IdYes)
        return;
    // Indexing needs a selected group; OnDeleteKey has returned before this point when there is
    // none.
    if (!Profile().DeleteEntry(m_keyPaths[GetSelectedKeyIndex()], name))
        MessageBox(Profile().LastError(), Msg::Ok | Msg::IconError, this);
    m_grid->SetRowCount(0);
    UpdateData(false);
}

// ---------------------------------------------------------------------------
// Layout

int CDialogRegistry::GetSplitterPosition() const
{
    return m_splitter ? m_splitter->x() : 0;
}

void CDialogRegistry::showEvent(QShowEvent* event)
{
    CResizableDialog::showEvent(event);
    // The bar starts in the middle.
    if (!m_splitterPlaced && m_tree && m_grid && m_splitter) {
        // Set once so that showing the dialog again keeps the place the user dragged the bar to.
        m_splitterPlaced = true;
        // right() is the last pixel inside the grid, hence the + 1. With the tree at 10, the
        // grid's right() at 539 and a bar 6 wide, panes is 540 - 10 - 6 = 524 and the position
        // passed on is 262.
        const int panes = m_grid->geometry().right() + 1 - m_tree->x() - m_splitter->width();
        Lay::SetSplitPosition(this, Ids::Splitter, panes / 2);
    }
}

void RunRegistryDialog(QWidget* parent)
{
    CDialogRegistry dlg(parent);
    dlg.DoModal();
}
