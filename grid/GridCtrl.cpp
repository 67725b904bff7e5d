/*
 * Gives the cell table a scrolling widget: it keeps row heights and column widths beside the
 * cells, sizes them to texts or to the window, and converts between cells and pixels. Changes of
 * shape go first to the table base and then to the two size axes, which must hold as many entries
 * as there are rows and columns. Geometry starts from the scroll positions, which give the
 * top-left unfixed cell; origins, hit tests and visible ranges are summed from there. Text widths
 * are kept per font, so that sizing many cells measures few texts.
 */
#include "grid/GridCtrl.h"
#include "grid/InPlaceEdit.h"
#include "grid/TitleTip.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

QSize CGridCtrl::viewportSizeHint() const
{
    // Each shown column as wide as its widest cell, every row: measured once
    // for a shape and font, as layouts ask for the hint many times.
    const QString key = QStringLiteral("%1x%2 %3").arg(m_nRows).arg(m_nCols).arg(font().key());
    if (key == m_contentsHintKey)
        return m_contentsHint;
    int width = 0;
    for (int col = 0; col < m_nCols; ++col) {
        if (GetColumnWidth(col) <= 0)
            continue;
        width += WidestCell(col, nullptr);
    }
    m_contentsHintKey = key;
    m_contentsHint = QSize(width, GetVirtualHeight());
    return m_contentsHint;
}

QSize CGridCtrl::minimumSizeHint() const
{
    // The headings and a few rows below them: a layout short of room gives
    // the grid no less. Counted in default rows, as rows stretched to fill
    // the grid must not raise the minimum they were stretched to.
    QSize size = QAbstractScrollArea::minimumSizeHint();
    int height = (m_nFixedRows + kMinimumRowsShown) * m_nDefCellHeight + 2 * frameWidth();
    // Room for the horizontal bar is counted whenever the policy lets it appear, shown or not, so
    // the minimum does not change as the bar comes and goes.
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        height += horizontalScrollBar()->sizeHint().height();
    size.setHeight(std::max(size.height(), height));
    return size;
}

CGridCtrl::CGridCtrl(int rows, int cols, int fixedRows, QWidget* parent) : QAbstractScrollArea(parent)
{
    GridAccess::Install();
    // The plain grid sorts texts exactly, empty ones first.
    SetPlainSort(true);
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // Qt no longer clears the viewport before a paint event, so painting has to cover its whole
    // exposed area.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Vertical, action); });
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Horizontal, action); });

    m_sys = ReadSysColours();
    m_crTextColour = m_sys.windowText;
    m_crTextBkColour = m_sys.window;
    m_crBkColour = m_sys.buttonShadow;
    m_crFixedTextColour = m_sys.windowText;
    m_crFixedBkColour = m_sys.buttonFace;
    m_nWheelScrollLines = QApplication::wheelScrollLines();

    // The grid font, measured before any row or column is added, so that new
    // rows and columns get sizes that fit it.
    SetFont(QApplication::font());

    // The counts come before the fixed counts, which enlarge a table that is too small: 0 rows
    // with 1 fixed row ends as 1 row.
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(0);
}

CGridCtrl::~CGridCtrl()
{
    // Both flags are set first, because DeleteAllItems still drops the focus and resets the scroll
    // bars, and code reached from there can see that the grid is going away.
    m_bDestroying = true;
    m_bAllowDraw = false;
    DeleteAllItems();
}

CGridCtrl::SysColours CGridCtrl::ReadSysColours() const
{
    const QPalette pal = palette();
    SysColours s;
    s.windowText = RefFromColor(pal.color(QPalette::Active, QPalette::Text));
    s.window = RefFromColor(pal.color(QPalette::Active, QPalette::Base));
    s.buttonFace = RefFromColor(pal.color(QPalette::Active, QPalette::Button));
    s.buttonShadow = RefFromColor(pal.color(QPalette::Active, QPalette::Dark));
    return s;
}

// ---------------------------------------------------------------------------
// Font

void CGridCtrl::SetFont(const QFont& font)
{
    CGridTable::SetFont(font);
    QAbstractScrollArea::setFont(font);
    const QFontMetrics fm(m_logFont);
    // The margin is the width of a space, and the defaults build on it: a margin of 4, a font
    // height of 16 without leading and an average character of 7 give cells 24 high and 92 wide.
    // Rows and columns that exist already keep their sizes.
    m_nMargin = fm.horizontalAdvance(QLatin1Char(' '));
    m_nDefCellHeight = fm.height() + std::max(fm.leading(), 0) + 2 * m_nMargin;
    m_nDefCellWidth = 12 * fm.averageCharWidth() + 2 * m_nMargin;
    updateGeometry();
    viewport()->update();
}

void CGridCtrl::SetRedraw(bool allow)
{
    m_bAllowDraw = allow;
    // With drawing off, SetCount and AutoSize leave out the scroll bars and the repaint; switching
    // it on catches up with both.
    if (allow) {
        ResetScrollBars();
        viewport()->update();
    }
}

// ---------------------------------------------------------------------------
// Counts

bool CGridCtrl::SetRowCount(int rows)
{
    return SetCount(true, rows);
}

bool CGridCtrl::SetColumnCount(int cols)
{
    return SetCount(false, cols);
}

bool CGridCtrl::SetFixedRowCount(int fixedRows)
{
    return SetFixedCount(true, fixedRows);
}

bool CGridCtrl::SetFixedColumnCount(int fixedCols)
{
    return SetFixedCount(false, fixedCols);
}

bool CGridCtrl::SetCount(bool rows, int count)
{
    if (count < 0)
        return false;
    if (count == (rows ? m_nRows : m_nCols))
        return true;
    // The focus leaves a line that is about to go while its cell still exists. Without a focus the
    // index is -1, which is below any count accepted here.
    if ((rows ? m_idCurrentCell.row : m_idCurrentCell.col) >= count)
        SetFocusCell(-1, -1);
    if (rows)
        CGridTable::SetRowCount(count);
    else
        CGridTable::SetColumnCount(count);
    (rows ? m_rowHeights : m_colWidths).Resize(count, rows ? m_nDefCellHeight : m_nDefCellWidth);
    if (m_bAllowDraw) {
        ResetScrollBars();
        viewport()->update();
    }
    TableShapeChanged();
    return true;
}

bool CGridCtrl::SetFixedCount(bool rows, int fixed)
{
    if (fixed < 0)
        return false;
    if ((rows ? m_nRows : m_nCols) < fixed && !(rows ? SetRowCount(fixed) : SetColumnCount(fixed)))
        return false;
    // Read after a possible growth of the table. Focus belongs to unfixed cells: with row 0
    // focused, making 1 row fixed drops it.
    const int focus = rows ? m_idCurrentCell.row : m_idCurrentCell.col;
    if (focus >= 0 && focus < fixed)
        SetFocusCell(-1, -1);
    if (rows) {
        CGridTable::SetFixedRowCount(fixed);
        updateGeometry(); // the minimum height counts the heading rows
    } else {
        CGridTable::SetFixedColumnCount(fixed);
    }
    if (m_bAllowDraw)
        viewport()->update();
    TableShapeChanged();
    return true;
}

void CGridCtrl::ClearSelectionAndFocus()
{
    // Clear the selection whether or not selection is enabled, so that no key
    // is left pointing at a cell that moves.
    for (quint64 key : std::as_const(m_SelectedCellMap)) {
        const CCellID id = KeyCell(key);
        // The bit is cleared on the cell itself, because SetItemState would remove the key from
        // the set that this loop is walking.
        if (const CGridCell* c = PeekCell(id.row, id.col))
            const_cast<CGridCell*>(c)->state &= ~GridState::Selected;
    }
    m_SelectedCellMap.clear();
    m_PrevSelectedCellMap.clear();
    SetFocusCell(-1, -1);
}

bool CGridCtrl::DeleteRow(int row)
{
    if (row < 0 || row >= m_nRows)
        return false;
    // The keys hold row numbers, and the rows below move up by one, so the selection of the whole
    // grid goes, not just that of the deleted row.
    ClearSelectionAndFocus();
    CGridTable::DeleteRow(row);
    m_rowHeights.Erase(row);
    ResetScrollBars();
    TableShapeChanged();
    return true;
}

bool CGridCtrl::DeleteAllItems()
{
    ClearSelectionAndFocus();
    CGridTable::DeleteAllItems();
    m_rowHeights.Clear();
    m_colWidths.Clear();
    m_idCurrentCell = CCellID();
    ResetScrollBars();
    TableShapeChanged();
    return true;
}

void CGridCtrl::TableShapeChanged()
{
    // A screen reader reads the table's cells anew.
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
    }
}

void CGridCtrl::SwapRows(int row1, int row2)
{
    if (row1 == row2 || row1 < 0 || row2 < 0 || row1 >= m_nRows || row2 >= m_nRows)
        return;
    CGridTable::SwapRows(row1, row2);
    m_rowHeights.Swap(row1, row2);
}

// ---------------------------------------------------------------------------
// Cells

bool CGridCtrl::SetItemState(int row, int col, quint32 state)
{
    if (!IsValid(row, col))
        return false;
    const quint64 key = CellKey(row, col);
    // The old state has to be read before the table stores the new one; the key set changes only
    // when the Selected bit flips.
    const bool was = GetItemState(row, col) & GridState::Selected;
    const bool now = state & GridState::Selected;
    if (was && !now)
        m_SelectedCellMap.remove(key);
    else if (!was && now)
        m_SelectedCellMap.insert(key);
    return CGridTable::SetItemState(row, col, state);
}

// ---------------------------------------------------------------------------
// Sizes

bool CGridCtrl::SetRowHeight(int row, int height)
{
    // A negative height is refused here, where the axis itself would turn it into 0. The scroll
    // bars and the repaint are left to the caller.
    return height >= 0 && m_rowHeights.SetSize(row, height);
}

bool CGridCtrl::SetColumnWidth(int col, int width)
{
    return width >= 0 && m_colWidths.SetSize(col, width);
}

int CGridCtrl::GetFixedRowHeight() const
{
    return int(m_rowHeights.Sum(0, m_nFixedRows));
}

int CGridCtrl::GetFixedColumnWidth() const
{
    return int(m_colWidths.Sum(0, m_nFixedCols));
}

// The returned reference points into m_textWidths, where a later lookup may move or clear the
// entries. Callers therefore copy the shared pointer, which keeps their table alive even after a
// clear.
const std::shared_ptr<CGridCtrl::TextWidths>& CGridCtrl::WidthsFor(const QFont& font) const
{
    // A few fonts at most (normal and fixed cells); more start afresh.
    constexpr size_t kFonts = 8;
    ++m_fontLookups;
    for (const auto& t : m_textWidths)
        if (t->font == font)
            return t;
    if (m_textWidths.size() >= kFonts)
        m_textWidths.clear();
    auto made = std::make_shared<TextWidths>();
    made->font = font;
    made->height = QFontMetrics(font).height();
    m_textWidths.push_back(std::move(made));
    return m_textWidths.back();
}

// Gives the exact width, measured once per text and font while the cache lasts. The cache is
// emptied as a whole when it holds 200000 texts; the new width is in a local by then, so it is
// still stored and returned.
int CGridCtrl::TextWidth(TextWidths& widths, const QString& text) const
{
    constexpr qsizetype kTexts = 200000;
    auto known = widths.widths.constFind(text);
    if (known != widths.widths.constEnd())
        return *known;
    const int width = QFontMetrics(widths.font).horizontalAdvance(text);
    ++m_textsMeasured;
    if (widths.widths.size() >= kTexts)
        widths.widths.clear();
    widths.widths.insert(text, width);
    return width;
}

// Adds up single character widths and a correction per neighbouring pair: if A and V are 8 wide
// each and "AV" is 15, the pair counts -1 and the estimate is 15. The result is -1 for a text with
// a character outside the printable ones below 0x100, and 0 for an empty text.
float CGridCtrl::EstimateWidth(TextWidths& widths, const QString& text)
{
    const auto printable = [](char16_t c) { return c >= 0x20 && c < 0x100 && !(c >= 0x7f && c < 0xa0); };
    // NaN marks an entry not measured yet, since 0 and negative numbers are valid pair
    // corrections.
    const float unknown = std::numeric_limits<float>::quiet_NaN();
    if (widths.advances.empty()) {
        widths.advances.assign(256, unknown);
        widths.pairs.assign(256 * 256, unknown);
    }
    std::optional<QFontMetricsF> metrics;
    const auto fm = [&]() -> const QFontMetricsF& {
        if (!metrics)
            metrics.emplace(widths.font);
        return *metrics;
    };
    float* const advances = widths.advances.data();
    float* const pairs = widths.pairs.data();
    const auto advance = [&](char16_t c) {
        float& a = advances[c];
        if (std::isnan(a))
            a = float(fm().horizontalAdvance(QString(QChar(c))));
        return a;
    };
    // One pass: a character outside the table ends it (the pairs found
    // before stay known).
    const char16_t* const chars = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    float width = 0;
    char16_t before = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i];
        if (!printable(c))
            return -1;
        width += advance(c);
        if (i > 0) {
            float& kerning = pairs[size_t(before) * 256 + c];
            if (std::isnan(kerning)) {
                const QChar pair[2] = {QChar(before), QChar(c)};
                kerning = float(fm().horizontalAdvance(QString(pair, 2))) - advance(before) - advance(c);
            }
            width += kerning;
        }
        before = c;
    }
    return width;
}

QSize CGridCtrl::TextExtent(const QFont& font, const QString& text) const
{
    const std::shared_ptr<TextWidths> widths = WidthsFor(font);
    return QSize(TextWidth(*widths, text), widths->height);
}

QSize CGridCtrl::GetCellExtent(int row, int col) const
{
    QFont font = GetItemFont(row, col);
    if (IsCellFixed(row, col))
        font.setWeight(QFont::DemiBold);
    const QSize text = TextExtent(font, GetItemText(row, col));
    const QSize room = CellRoom(row, col, text.height());
    return QSize(text.width() + room.width(), room.height());
}

// Gives the width to add to that of the text, but the full height of the cell. With a margin of 4,
// a text height of 16 and an image of 20 by 20, that is 16 + 21 = 37 wide and max(24, 21) = 24
// high.
QSize CGridCtrl::CellRoom(int row, int col, int textHeight) const
{
    QSize room(4 * m_nMargin, textHeight + 2 * m_nMargin);
    QSize image;
    if (m_pImageList && GetItemImage(row, col) >= 0 &&
        m_pImageList->GetImageInfo(GetItemImage(row, col), &image)) {
        room.rwidth() += image.width() + 1;
        room.setHeight(std::max(room.height(), image.height() + 1));
    }
    return room;
}

// Finds the width the column needs while measuring few texts. The row loop takes known widths at
// once and queues the others with a cheap estimate; afterwards the queue is measured from the
// widest estimate down until the rest cannot exceed the widest found. heights, when given, needs
// one entry per row and its values are only raised, so AutoSize can pass the same vector for each
// column. Without rows the result is 0.
int CGridCtrl::WidestCell(int col, std::vector<int>* heights) const
{
    // A text not measured yet, with the width its cell would have by the
    // text's estimate.
    struct Pending
    {
        float estimate;
        int extra;
        int row;
        TextWidths* widths;
    };
    std::vector<Pending> pending;
    int widest = 0;
    // The widest estimate among the texts measured before.
    Pending knownTop{-1, 0, -1, nullptr};
    // Cells mostly share the grid's font: its widths are looked up once.
    QFont last;
    bool haveLast = false;
    // The font object of the row before: the same object is the same font.
    const QFont* lastHeld = nullptr;
    std::shared_ptr<TextWidths> plain, fixed;
    // Pending entries hold bare pointers to the width tables; this list keeps the tables alive if
    // WidthsFor clears its own.
    std::vector<std::shared_ptr<TextWidths>> used;
    struct
    {
        // Holding the text keeps its buffer alive, so an equal data pointer and length further
        // down mean the same text. Equal texts in separate buffers just take the slower path
        // through the lookup.
        QString text;
        const TextWidths* widths = nullptr;
        float estimate = -1;  // or -1 with the width known
        int width = 0;
    } repeated;
    for (int row = 0; row < m_nRows; ++row) {
        const QFont& font = ItemFont(row, col);
        if (&font != lastHeld) {
            lastHeld = &font;
            if (!haveLast || !(font == last)) {
                last = font;
                haveLast = true;
                plain.reset();
                fixed.reset();
            }
        }
        const bool isFixed = IsCellFixed(row, col);
        std::shared_ptr<TextWidths>& widths = isFixed ? fixed : plain;
        if (!widths) {
            QFont f = font;
            if (isFixed)
                f.setWeight(QFont::DemiBold);
            widths = WidthsFor(f);
            used.push_back(widths);
        }
        const QSize room = CellRoom(row, col, widths->height);
        const int extra = room.width();
        if (heights)
            (*heights)[size_t(row)] = std::max((*heights)[size_t(row)], room.height());
        const QString text = GetItemText(row, col);
        // The same text as the row above (a name many rows share): as wide.
        if (widths.get() == repeated.widths && text.size() == repeated.text.size() &&
            text.constData() == repeated.text.constData()) {
            if (repeated.estimate < 0)
                widest = std::max(widest, repeated.width + extra);
            else
                pending.push_back({repeated.estimate + float(extra), extra, row, widths.get()});
            continue;
        }
        repeated = {text, widths.get(), -1, 0};
        auto known = widths->widths.constFind(text);
        if (known != widths->widths.constEnd()) {
            repeated.width = *known;
            widest = std::max(widest, *known + extra);
            // Texts laid out as this one need no measuring either.
            const float estimate = EstimateWidth(*widths, text);
            if (estimate >= 0 && estimate + float(extra) > knownTop.estimate)
                knownTop = {estimate + float(extra), extra, row, widths.get()};
            continue;
        }
        repeated.estimate = EstimateWidth(*widths, text);
        if (repeated.estimate < 0) {
            repeated.width = TextWidth(*widths, text);
            widest = std::max(widest, repeated.width + extra);
        } else {
            pending.push_back({repeated.estimate + float(extra), extra, row, widths.get()});
        }
    }
    // An estimate leaves out only what the font's layout does beyond single
    // characters and pairs, and the rounding: a text whose estimate stays
    // this far below the widest cannot be wider. Texts of the same estimate
    // (the same characters in another order, figures of the same width) are
    // laid out as wide: one of them is measured.
    const auto slack = [](float estimate) { return 2.0f + 0.02f * estimate; };
    Pending measured{-1, 0, -1, nullptr};
    const auto same = [](const Pending& a, const Pending& b) {
        return a.estimate == b.estimate && a.extra == b.extra && a.widths == b.widths;
    };
    // Estimates here include the cell's extra room. An estimate of 100 has a slack of 4, so it is
    // settled once the widest is at least 104; one that matches the last measured text or the
    // widest known one is settled too.
    const auto settled = [&](const Pending& p) {
        return p.estimate + slack(p.estimate) <= float(widest) || same(p, measured) ||
               same(p, knownTop);
    };
    const auto measure = [&](const Pending& p) {
        widest = std::max(widest, TextWidth(*p.widths, GetItemText(p.row, col)) + p.extra);
        measured = p;
    };
    // The widest estimate first: few others stay near it.
    const auto top = std::max_element(pending.begin(), pending.end(),
                                      [](const Pending& a, const Pending& b) { return a.estimate < b.estimate; });
    // Measuring the widest estimate first raises widest early, and what that settles is removed
    // before the sort.
    if (top != pending.end()) {
        if (!settled(*top))
            measure(*top);
        std::erase_if(pending, settled);
    }
    std::sort(pending.begin(), pending.end(),
              [](const Pending& a, const Pending& b) { return a.estimate > b.estimate; });
    for (const Pending& p : pending) {
        // Estimate plus slack falls with the estimate, so in this descending order nothing after
        // the first one that fits can be wider.
        if (p.estimate + slack(p.estimate) <= float(widest))
            break;
        if (!settled(p))
            measure(p);
    }
    return widest;
}

bool CGridCtrl::AutoSizeColumn(int col)
{
    if (col < 0 || col >= m_nCols)
        return false;
    m_colWidths.SetSize(col, WidestCell(col, nullptr));
    ResetScrollBars();
    return true;
}

bool CGridCtrl::AutoSizeRow(int row)
{
    if (row < 0 || row >= m_nRows)
        return false;
    int height = 0;
    for (int col = 0; col < m_nCols; ++col)
        height = std::max(height, GetCellExtent(row, col).height());
    m_rowHeights.SetSize(row, height);
    ResetScrollBars();
    return true;
}

void CGridCtrl::AutoSize()
{
    // One walk per column yields both its width and its share of the row heights, so the cells
    // need no second pass. In a grid without columns the rows end at height 0.
    std::vector<int> heights(size_t(m_nRows), 0);
    for (int col = 0; col < m_nCols; ++col)
        m_colWidths.SetSize(col, WidestCell(col, &heights));
    for (int row = 0; row < m_nRows; ++row)
        m_rowHeights.SetSize(row, heights[size_t(row)]);
    if (m_bAllowDraw) {
        ResetScrollBars();
        viewport()->update();
    }
}

namespace {
// Spreads the difference d over the sizes: d / n each, the remainder one
// pixel each to the first ones; no size goes below 0.
void SpreadDifference(CGridAxis& axis, qint64 d)
{
    const int n = axis.Count();
    if (n <= 0)
        return;
    // Division rounds towards zero, so the remainder is taken from the absolute value. For d = -7
    // over 3 sizes, each is -2 and rest is 1: the changes are -3, -2 and -2. Sizes stopped at 0
    // leave part of a shrinkage undone.
    const qint64 each = d / n;
    const qint64 rest = (d > 0 ? d : -d) % n;
    for (int i = 0; i < n; ++i) {
        qint64 v = axis.Size(i) + each;
        if (i < rest)
            v += d > 0 ? 1 : -1;
        axis.SetSize(i, int(std::clamp<qint64>(v, 0, INT_MAX)));
    }
}
}  // namespace

void CGridCtrl::ExpandColumnsToFit()
{
    if (m_nCols <= 0)
        return;
    SpreadDifference(m_colWidths, qint64(GetClientRect().width()) - m_colWidths.Total());
    if (m_bAllowDraw)
        viewport()->update();
}

void CGridCtrl::ExpandRowsToFit()
{
    if (m_nRows <= 0)
        return;
    SpreadDifference(m_rowHeights, qint64(GetClientRect().height()) - m_rowHeights.Total());
    if (m_bAllowDraw)
        viewport()->update();
}

void CGridCtrl::ExpandToFit()
{
    ExpandColumnsToFit();
    ExpandRowsToFit();
    // Fits the columns once more to the client width as it is after the rows; if the first pass
    // already met that width, the difference is 0 and nothing moves.
    ExpandColumnsToFit();
}

// ---------------------------------------------------------------------------
// Geometry

QRect CGridCtrl::GetClientRect() const
{
    // A grid that is not shown yet holds back its resize until it is; lay it
    // out now, so that its client area always matches its size.
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        auto* self = const_cast<CGridCtrl*>(this);
        // The mark is cleared before the event is sent, so a call of GetClientRect from the resize
        // handling does not send it again.
        self->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent e(size(), QSize());
        QCoreApplication::sendEvent(self, &e);
    }
    return viewport()->rect();
}

// Turns the scroll positions into the first unfixed cell shown. A line partly passed counts as
// passed: with columns 50 wide and a position of 70 the result is the third unfixed column. Past
// the end it stays at the last line; with all columns fixed, col equals the column count and names
// no cell.
CCellID CGridCtrl::GetTopleftNonFixedCell() const
{
    const int vPos = GetScrollPos(Qt::Vertical), hPos = GetScrollPos(Qt::Horizontal);
    int col = m_nFixedCols;
    if (col < m_nCols - 1)
        col = std::min(m_colWidths.LowerBound(m_nFixedCols, hPos), m_nCols - 1);
    int row = m_nFixedRows;
    if (row < m_nRows - 1)
        row = std::min(m_rowHeights.LowerBound(m_nFixedRows, vPos), m_nRows - 1);
    return CCellID(row, col);
}

bool CGridCtrl::GetCellOrigin(int row, int col, QPoint* origin) const
{
    if (!IsValid(row, col))
        return false;
    const CCellID topLeft = GetTopleftNonFixedCell();
    // Unfixed cells scrolled off above or to the left have no origin; cells beyond the right or
    // bottom edge still get one, so IsCellVisible has to compare it with the client area.
    if ((row >= m_nFixedRows && row < topLeft.row) || (col >= m_nFixedCols && col < topLeft.col))
        return false;
    // The offsets are summed in 64 bits, as many rows can exceed an int, and capped when stored.
    // With 40 pixels of fixed columns, columns 50 wide and column 3 at the left, column 5 starts
    // at 140.
    qint64 x, y;
    if (col < m_nFixedCols)
        x = m_colWidths.Sum(0, col);
    else
        x = m_colWidths.Sum(0, m_nFixedCols) + m_colWidths.Sum(topLeft.col, col);
    if (row < m_nFixedRows)
        y = m_rowHeights.Sum(0, row);
    else
        y = m_rowHeights.Sum(0, m_nFixedRows) + m_rowHeights.Sum(topLeft.row, row);
    if (origin)
        *origin = QPoint(int(std::min<qint64>(x, INT_MAX / 2)), int(std::min<qint64>(y, INT_MAX / 2)));
    return true;
}

bool CGridCtrl::GetCellRect(int row, int col, QRect* rect) const
{
    QPoint o;
    if (!GetCellOrigin(row, col, &o))
        return false;
    if (rect)
        *rect = QRect(o.x(), o.y(), GetColumnWidth(col), GetRowHeight(row));
    return true;
}

bool CGridCtrl::GetTextRect(int row, int col, QRect* rect) const
{
    QRect r;
    if (!GetCellRect(row, col, &r))
        return false;
    // An image takes its width, the margin and 1 pixel from the left; the right edge stays, so the
    // text rectangle gets narrower.
    QSize image;
    if (m_pImageList && GetItemImage(row, col) >= 0 &&
        m_pImageList->GetImageInfo(GetItemImage(row, col), &image))
        r.setLeft(r.left() + image.width() + m_nMargin + 1);
    if (rect)
        *rect = r;
    return true;
}

// Row and column are found separately, so either can be -1 alone: with allowFixed false a point in
// a heading row can still give a column.
CCellID CGridCtrl::GetCellFromPt(QPoint point, bool allowFixed) const
{
    CCellID cell;
    cell.col = LineAtPos(false, point.x(), allowFixed);
    cell.row = LineAtPos(true, point.y(), allowFixed);
    return cell;
}

int CGridCtrl::LineAtPos(bool rows, int pos, bool allowFixed) const
{
    const int fixedExtent = rows ? GetFixedRowHeight() : GetFixedColumnWidth();
    if (pos < 0 || (!allowFixed && pos < fixedExtent))
        return -1;
    const bool inFixed = pos < fixedExtent;
    const CCellID topLeft = GetTopleftNonFixedCell();
    const int end = inFixed ? (rows ? m_nFixedRows : m_nFixedCols) : (rows ? m_nRows : m_nCols);
    int line = inFixed ? 0 : (rows ? topLeft.row : topLeft.col);
    qint64 edge = inFixed ? 0 : fixedExtent;
    // A position on a line's far edge belongs to the next line, and a line of size 0 is not hit:
    // sizes 20, 0, 20 and a position 20 past the start give the third line.
    for (; line < end; ++line) {
        edge += rows ? GetRowHeight(line) : GetColumnWidth(line);
        if (edge > pos)
            break;
    }
    return line < end ? line : -1;
}

CCellBlock CGridCtrl::GetVisibleNonFixedCellRange(QRect* rect) const
{
    const QRect client = GetClientRect();
    const CCellID topLeft = GetTopleftNonFixedCell();
    // rows whose top lies inside the client area
    qint64 bottom = 0, right = 0;
    const int maxRow = LastShownLine(true, client, topLeft, false, &bottom);
    const int maxCol = LastShownLine(false, client, topLeft, false, &right);
    if (rect)
        *rect = QRect(0, 0, int(std::min<qint64>(right, client.width())),
                      int(std::min<qint64>(bottom, client.height())));
    return CCellBlock(topLeft.row, topLeft.col, maxRow, maxCol);
}

CCellBlock CGridCtrl::GetUnobstructedNonFixedCellRange() const
{
    const QRect client = GetClientRect();
    const CCellID topLeft = GetTopleftNonFixedCell();
    qint64 edge = 0;
    const int maxRow = LastShownLine(true, client, topLeft, true, &edge);
    const int maxCol = LastShownLine(false, client, topLeft, true, &edge);
    return CCellBlock(topLeft.row, topLeft.col, maxRow, maxCol);
}

// Walks from the top-left line until the extent is reached. With 20 pixels of headings, rows 30
// high and an extent of 100 the ends are 50, 80 and 110, so the third row is the last, or the
// second when whole is set. The first line stays even if it is cut off. *edge receives the end
// reached, headings included.
int CGridCtrl::LastShownLine(bool rows, const QRect& client, CCellID topLeft, bool whole,
                             qint64* edge) const
{
    const int count = rows ? m_nRows : m_nCols;
    const int extent = rows ? client.height() : client.width();
    const int first = rows ? topLeft.row : topLeft.col;
    qint64 end = rows ? GetFixedRowHeight() : GetFixedColumnWidth();
    int line = first;
    for (; line < count; ++line) {
        end += rows ? GetRowHeight(line) : GetColumnWidth(line);
        if (end >= extent)
            break;
    }
    // If the lines run out before the extent, line equals count and the last one is taken; without
    // unfixed lines the result lies below first, which makes an empty range.
    int last = std::min(line, count - 1);
    if (whole && last > 0 && end > extent && last > first)
        --last;
    *edge = end;
    return last;
}

bool CGridCtrl::IsCellVisible(int row, int col) const
{
    QPoint origin;
    if (!GetCellOrigin(row, col, &origin))
        return false;
    const QRect client = GetClientRect();
    return origin.x() < client.width() && origin.y() < client.height();
}

CCellBlock CGridCtrl::GetSelectedCellRange() const
{
    // Starts inside out, so without a selection the minimums exceed the maximums and a loop over
    // the range runs zero times. The range is a bounding box: cells (1, 1) and (3, 4) give rows 1
    // to 3 and columns 1 to 4, unselected cells included.
    CCellBlock b(m_nRows, m_nCols, -1, -1);
    for (quint64 key : m_SelectedCellMap) {
        const CCellID id = KeyCell(key);
        b.minRow = std::min(b.minRow, id.row);
        b.minCol = std::min(b.minCol, id.col);
        b.maxRow = std::max(b.maxRow, id.row);
        b.maxCol = std::max(b.maxCol, id.col);
    }
    return b;
}
