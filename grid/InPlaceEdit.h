#pragma once
// The editor the grid opens over a cell. It ends when it loses the keyboard
// focus: it sends the end-of-edit record to the grid and deletes itself.

#include <QLineEdit>
#include <functional>

class QMimeData;

class CInPlaceEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Control id of the editor within the grid.
    static constexpr int EditorId = 8;

    // firstKey: 1 for the mouse, a typed character's code, or the navigation
    // key (Qt::Key_Tab, Qt::Key_PageUp ... Qt::Key_Down) that ended the
    // editing of the cell before.
    // parent: the grid's client area; grid: the grid, which hears the end.
    CInPlaceEdit(QWidget* parent, QWidget* grid, const QRect& rect, Qt::Alignment align, int row, int col,
                 const QString& text, int firstKey, const QFont& font);

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }
    // Ends the edit as losing the focus does (once).
    void EndEdit();
    // Ends the edit as Escape does: the cell keeps its text.
    void Cancel();
    // The paste keys (Ctrl+V, Shift+Insert) first offer the clipboard to
    // paste, which returns true when it took it (a block of several cells
    // goes into the grid); else the editor pastes the text itself.
    void SetPasteHandler(std::function<bool(const QMimeData*)> paste) { m_paste = std::move(paste); }

signals:
    // Emitted just after the end-of-edit record (GRIDN_ENDEDIT) went to the
    // grid: the final text, the key that ended the edit (0 when the focus
    // left) and the modifiers held with it.
    void editEnded(int row, int col, const QString& text, int exitKey, Qt::KeyboardModifiers mods);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    // Leaves the editor with key; the grid takes the focus, which ends the edit.
    void Exit(int key, Qt::KeyboardModifiers mods);
    void GrowToText();

    int m_nRow;
    int m_nColumn;
    QString m_sInitText;
    int m_nLastChar = 0;
    Qt::KeyboardModifiers m_exitMods;
    bool m_bExitOnArrows;
    QRect m_Rect;
    QWidget* m_pGrid;
    bool m_bEnded = false;
    std::function<bool(const QMimeData*)> m_paste;
};

// Whether a first key or exit key is a navigation key (Tab, page and arrow keys).
bool IsGridNavigationKey(int key);
