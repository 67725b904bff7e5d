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
//
// The control keeps its tabs as a plain list of texts and values and paints
// the row itself, so that it holds thousands of tabs (one per stand) cheaply:
// adding, removing or renaming a tab costs no layout, and laying out and
// painting measure only the tabs in view. When the tabs do not all fit, two
// arrow buttons at the row's right end scroll it one tab at a time; without
// scroll buttons (setUsesScrollButtons(false)) the tabs share the row's width
// and their texts are cut short by the elide mode.

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QTabBar>  // for its Shape
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QStyleOptionTab;
class QTimer;

class CTabCtrlPlus : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTabSelChanging = -552;
    static constexpr int kTabSelChange = -551;

    explicit CTabCtrlPlus(QWidget* parent = nullptr);
    ~CTabCtrlPlus() override;

    // Inserts a tab (at the end for an index out of range) with its text, a
    // value for the owner and an index into the image list (-1 none); returns
    // its index. The first tab of an empty control becomes the current one,
    // and a tab inserted before the current one keeps that tab current.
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
    // Selects a tab as a click on it does (an assistive press too): a
    // disabled or current tab does nothing, and any nonzero reply to
    // kTabSelChanging keeps the current tab.
    void ClickTab(int index);

    // Asked after kTabSelChanging and selectionChanging, when the reply let
    // the change go on: false keeps the current tab (from) instead of index.
    using SelChangingFilter = std::function<bool(int from, int index)>;
    void SetSelChangingFilter(SelChangingFilter filter) { m_selChangingFilter = std::move(filter); }

    // Paints one tab's inside: the fill, the image and the text.
    virtual void DrawItem(QPainter& painter, int index, const QRect& tabRect);
    virtual void DrawItemText(QPainter& painter, QRect rect, const QString& text, bool disabled);

    // The tab row, as a tab bar's.
    int count() const { return int(m_tabs.size()); }
    int currentIndex() const { return m_current; }
    // Makes index the current tab (-1 none) and scrolls it into view; tells
    // no owner (a screen reader hears it as of a tab bar).
    void setCurrentIndex(int index);
    QString tabText(int index) const;
    void setTabText(int index, const QString& text);
    // Removes one tab; when it was the current one, the tab after it (else
    // the one before) becomes current.
    void removeTab(int index);
    // Where tab index is drawn, in the control's coordinates: an empty
    // rectangle for a tab scrolled out of view.
    QRect tabRect(int index) const;
    // The tab at a point of the control, -1 none (the scroll buttons included).
    int tabAt(const QPoint& pos) const;
    // The row runs along the top (North) or the bottom (South) of the control.
    QTabBar::Shape shape() const { return m_shape; }
    void setShape(QTabBar::Shape shape);
    bool usesScrollButtons() const { return m_usesScrollButtons; }
    void setUsesScrollButtons(bool use);
    Qt::TextElideMode elideMode() const { return m_elideMode; }
    void setElideMode(Qt::TextElideMode mode);

    // The band of the tabs (the full width, the tabs' height; empty without
    // tabs) and the page below (or above) it.
    QRect RowRect() const;
    QRect PageRect() const;
    // The first tab in view, and scrolling the row by step tabs (the scroll
    // buttons' action, clamped to what there is to scroll).
    int FirstVisibleTab() const;
    void ScrollTabs(int step);
    // The left (step -1) or right (step 1) scroll button's rectangle; empty
    // while every tab fits and no buttons show.
    QRect ScrollButtonRect(int step) const;
    // Whether the row can scroll that way (the button is drawn enabled).
    bool CanScroll(int step) const;

    // Pages: widgets under the row that own their controls, one shown at a
    // time. The current tab decides which (by default tab i shows page i, the
    // tabs past the last page its last page); with no page the control is
    // just its row of tabs.
    int AddPage(QWidget* page);
    QWidget* Page(int index) const;
    int PageCount() const;
    int CurrentPage() const;
    using PageOfTab = std::function<int(int tab)>;
    void SetPageOfTab(PageOfTab pageOf);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The least width of the row: its two scroll buttons, or without them
    // every tab whole. The pages are not asked.
    int RowWidthNeeded() const;

    // A screen reader meets the control as a page tab list whose first
    // children are its tabs (tab i is child i), then its page
    // (TabCtrlAccessible.cpp); each control installs the interface (once).
    static void InstallAccessible();

signals:
    // After kTabSelChanging, whatever the reply: the user or SelectTab is
    // about to move from the current tab to index (a disabled tab clicked
    // sends neither).
    void selectionChanging(int from, int index);
    // After kTabSelChange: index became the current tab by the user or
    // SelectTab.
    void tabSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Tab
    {
        QString text;
        intptr_t data = 0;
        int image = -1;
        mutable int width = -1;  // measured when first laid out
    };

    // kTabSelChanging, selectionChanging and the filter; true when the
    // change to index may go on. anyReply: every nonzero reply refuses (a
    // click), else only a negative one (SelectTab).
    bool AskSelChanging(int index, bool anyReply);
    // setCurrentIndex, kTabSelChange and tabSelected.
    void SelChanged(int index);

    bool ValidIndex(int index) const { return index >= 0 && index < count(); }
    int RowHeight() const;
    int RowTop() const;
    int ButtonWidth() const;
    int TabWidth(int index) const;
    void InitTabOption(QStyleOptionTab* option, int index, const QRect& rect) const;
    // Lays out the tabs in view (from the first one, or all of them without
    // scroll buttons) when something changed since the last time.
    void EnsureLayout() const;
    void Relayout();
    void ForgetWidths();
    void DrawScrollButton(QPainter& painter, int step) const;
    void OnRepeat();
    // Shows the page of the current tab and places the pages under the row.
    void SyncPage();
    // The first control of the shown page that Tab stops at; null when none.
    QWidget* FirstPageControl() const;
    QRect PagesRect() const;

    std::vector<Tab> m_tabs;
    int m_current = -1;
    QTabBar::Shape m_shape = QTabBar::RoundedNorth;
    bool m_usesScrollButtons = true;
    Qt::TextElideMode m_elideMode = Qt::ElideNone;
    SelChangingFilter m_selChangingFilter;
    QHash<int, int> m_disabled;
    QList<QPixmap> m_images;

    // Scrolling and the layout of the tabs in view.
    mutable int m_first = 0;             // first tab in view
    mutable bool m_showCurrent = false;  // bring the current tab into view at the next layout
    mutable bool m_dirty = true;
    mutable bool m_buttons = false;      // the scroll buttons show
    mutable int m_lastFirst = 0;         // the first tab in view when scrolled to the end
    mutable std::vector<QRect> m_rects;  // tabs m_first, m_first + 1, ... in view
    mutable std::vector<QString> m_shownTexts;  // texts cut short, without scroll buttons
    mutable int m_rowHeight = -1;
    mutable int m_tabExtra = -1;         // a tab's width beyond its text

    int m_pressedButton = 0;  // -1 or 1 while a scroll button is held
    QTimer* m_repeat = nullptr;
    class QStackedWidget* m_pages = nullptr;
    PageOfTab m_pageOf;
};
