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
//
// Each notification is followed by a signal: selectionChanging after
// kTabSelChanging, tabSelected after kTabSelChange. A selection-changing
// filter, when set, can refuse a change as a reply can.

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QTabBar>
#include <cstdint>
#include <functional>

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

    // Asked after kTabSelChanging and selectionChanging, when the reply let
    // the change go on: false keeps the current tab (from) instead of index.
    using SelChangingFilter = std::function<bool(int from, int index)>;
    void SetSelChangingFilter(SelChangingFilter filter) { m_selChangingFilter = std::move(filter); }

    // Paints one tab's inside: the fill, the image and the text.
    virtual void DrawItem(QPainter& painter, int index, const QRect& tabRect);
    virtual void DrawItemText(QPainter& painter, QRect rect, const QString& text, bool disabled);

signals:
    // After kTabSelChanging, whatever the reply: the user or SelectTab is
    // about to move from the current tab to index (a disabled tab clicked
    // sends neither).
    void selectionChanging(int from, int index);
    // After kTabSelChange: index became the current tab by the user or
    // SelectTab. QTabBar::currentChanged differs: it also fires for
    // setCurrentIndex and when tabs are added or removed.
    void tabSelected(int index);

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // kTabSelChanging, selectionChanging and the filter; true when the
    // change to index may go on. anyReply: every nonzero reply refuses (a
    // click), else only a negative one (SelectTab).
    bool AskSelChanging(int index, bool anyReply);
    // setCurrentIndex, kTabSelChange and tabSelected.
    void SelChanged(int index);

    SelChangingFilter m_selChangingFilter;
    QHash<int, int> m_disabled;
    QList<QPixmap> m_images;
};
