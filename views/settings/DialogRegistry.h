#pragma once
// The program's settings as the profile keeps them: a tree of its groups on
// the left (the whole profile at the top), the values of the selected group
// on the right, a bar between them that the user drags, and the Delete key
// that removes a group with everything below it, or one value.

#include "views/common/ViewControls.h"

#include <QString>
#include <QStringList>

class CGridCtrlPlus;
class CSplitterCtrl;
class QTreeWidget;

class CDialogRegistry : public CResizableDialog
{
    Q_OBJECT
public:
    explicit CDialogRegistry(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void FillKeyTree();
    void FillValueGrid();
    // The Delete key pressed in the tree (the selected group goes) or in the
    // grid (the value of the focus cell's row goes), after asking. The key is
    // always taken.
    bool OnDeleteKey(bool inGrid);
    void OnTreeSelChange();

    // The profile group of the selected tree item ("" for the whole
    // profile); none selected gives the empty text too, with index -1.
    int GetSelectedKeyIndex() const;
    QString GetKeyPath(int index) const { return m_keyPaths.value(index); }
    QString GetStatus() const { return m_status; }
    // The bar's left edge.
    int GetSplitterPosition() const;
    QTreeWidget* GetTree() const;
    CGridCtrlPlus* GetGrid() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void AddKeyToTree(const QString& name, const QString& path, void* parentItem);
    void DeleteSelectedKey(int index);
    void DeleteFocusedValue();

    QString m_message;
    QString m_status;
    // The profile group of every tree item; an item's data is its index here.
    QStringList m_keyPaths;
    // The names of the values the grid lists, row by row (the grid's own
    // cells may be edited).
    QStringList m_valueNames;
    QStringList m_valueTexts;
    QTreeWidget* m_tree = nullptr;
    CSplitterCtrl* m_splitter = nullptr;
    CGridCtrlPlus* m_grid = nullptr;
    bool m_splitterPlaced = false;
};

// Runs the dialog modally over parent.
void RunRegistryDialog(QWidget* parent);
