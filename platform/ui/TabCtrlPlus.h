#pragma once
// A tab control whose tabs can be disabled one by one: a disabled tab is drawn
// greyed and embossed, a click on it is refused, and the arrow keys pass over
// it. The control covers its page too: the tabs run along its top and the rest
// is the page frame the owner's controls sit on.
//
// The owner hears kTabSelChanging (a nonzero reply keeps the current tab) and
// kTabSelChange when the user clicks another tab. SelectTab, which the arrow
// keys use, sends the same two; there a negative reply keeps the current tab.
// Setting the current tab with setCurrentIndex notifies nobody.

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QTabBar>
#include <cstdint>

class CTabCtrlPlus : public QTabBar
{
    Q_OBJECT
public:
    static constexpr int kTabSelChanging = -552;
    static constexpr int kTabSelChange = -551;

    explicit CTabCtrlPlus(QWidget* parent = nullptr);

    // Inserts a tab (at the end for an index out of range) with its text, a
    // value for the owner and an index into the image list (-1 none); returns
    // its index.
    int InsertItem(int index, const QString& text, intptr_t data = 0, int image = -1);
    intptr_t GetItemData(int index) const;
    void SetItemData(int index, intptr_t data);
    int GetItemImage(int index) const;
    void DeleteAllItems();

    // Images drawn before the tabs' texts.
    void SetImageList(const QList<QPixmap>& images);

    // Disabled tabs by index; an absent or zero entry means enabled. The
    // whole control being disabled disables every tab.
    void SetTabDisabled(int index, bool disabled);
    void ClearDisabledTabs();
    bool IsTabDisabled(int index) const;

    // The nearest enabled tab after (step 1) or before (step -1) from; -1 none.
    int NextEnabledTab(int from, int step) const;

    // Asks the owner (kTabSelChanging; a negative reply refuses and gives
    // false), selects the tab and tells the owner (kTabSelChange).
    bool SelectTab(int index);

    // Paints one tab's inside: the fill, the image and the text.
    virtual void DrawItem(QPainter& painter, int index, const QRect& tabRect);
    virtual void DrawItemText(QPainter& painter, QRect rect, const QString& text, bool disabled);

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QHash<int, int> m_disabled;
    QList<QPixmap> m_images;
};
