#pragma once
// The numeric grid: shows its table's numbers, number formats and
// statistics; adds transposition, copying another grid, copy with headers,
// paste options and mouse notifications to the owner.

#include "grid/GridCtrl.h"

#include <QList>

class CGridCtrlPlus : public CGridCtrl
{
    Q_OBJECT

public:
    explicit CGridCtrlPlus(int rows = 0, int cols = 0, int fixedRows = 0, QWidget* parent = nullptr);

    // Editability
    bool SetItemEditable(int row, int col, bool editable);

    // Structure
    CCellID SelectCell(int row, int col);
    void FitColumnToClient(int col, int minWidth);
    bool CopyFrom(const CGridCtrlPlus* other);
    bool Transpose();

    // Options
    void SetPasteAllowed(bool on) { m_bPasteAllowed = on; }
    bool GetPasteAllowed() const { return m_bPasteAllowed; }
    void SetPasteIntoOneCell(bool on) { m_bPasteIntoOneCell = on; }
    bool GetPasteIntoOneCell() const { return m_bPasteIntoOneCell; }
    void SetEnterAsTab(bool on) { m_bEnterAsTab = on; }
    bool GetEnterAsTab() const { return m_bEnterAsTab; }
    bool IsEditing() const { return m_bEditing; }
    // Where the last context menu was asked for, in screen coordinates: the
    // right click's point, or below the focus cell for the Menu key and
    // Shift+F10. An owner opens its menu there.
    QPoint ContextMenuPos() const { return m_contextPos; }

signals:
    // The keyboard chose a column's heading (Ctrl+Space for the focus
    // column, Ctrl+1 to Ctrl+9 for the first nine columns, fixed ones too),
    // after the grid did what a click on it does. An owner that acts on a
    // heading's double-click does the same here.
    void headingChosen(int col);

public:

    // Clipboard: copy with headers and the title line, full-precision numbers,
    // paste into one cell, paste only when allowed.
    QMimeData* CopyTextFromGrid() override;
    bool PasteTextToGrid(CCellID cell, const QMimeData* data) override;
    void OnEditPaste() override;
    bool PastesBlocks() const override { return m_bPasteAllowed && !m_bPasteIntoOneCell && m_bEditable; }

protected:
    bool DrawCell(QPainter& p, int row, int col, QRect rect, bool erase) override;
    void OnFixedRowClick(CCellID& cell) override;
    void OnFixedColumnClick(CCellID& cell) override;
    void OnLButtonDown(QPoint p, Qt::KeyboardModifiers mods) override;
    void OnLButtonDblClk(QPoint p) override;
    void OnRButtonDown(QPoint p) override;
    void OnRButtonDblClk(QPoint p) override;
    void OnEnable(bool enabled) override;
    bool OnKeyDown(int key, Qt::KeyboardModifiers mods) override;
    bool OnChar(QChar ch, Qt::KeyboardModifiers mods) override;
    CInPlaceEdit* CreateInPlaceEditControl(const QRect& rect, quint32 format, int id, int row, int col,
                                           const QString& text, int firstKey) override;
    void OnEndInPlaceEdit(GRIDEDITNOTIFY* record) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

    bool m_bPasteAllowed = true;
    bool m_bPasteIntoOneCell = false;
    bool m_bEnterAsTab = false;
    bool m_bEditing = false;
    QPoint m_contextPos;

private:
    // The keyboard's right click: the owner hears it on the focus cell.
    bool KeyboardContextMenu();
};
