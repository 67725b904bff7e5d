// Editing cells in place, the clipboard, drag and drop, and title tips.

#include "grid/GridCtrl.h"
#include "grid/InPlaceEdit.h"
#include "grid/TitleTip.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QBitmap>
#include <QMimeData>
#include <QPointer>
#include <QPainter>
#include <algorithm>

// ---------------------------------------------------------------------------
// In-place editing

bool CGridCtrl::IsCellEditable(int row, int col) const
{
    return m_bEditable && IsValid(row, col) && !(GetItemState(row, col) & GridState::ReadOnly);
}

CInPlaceEdit* CGridCtrl::GetInPlaceEdit() const
{
    const auto editors = viewport()->findChildren<CInPlaceEdit*>(Qt::FindDirectChildrenOnly);
    for (CInPlaceEdit* e : editors)
        if (e->isVisible())
            return e;
    return nullptr;
}

void CGridCtrl::OnEditCell(int row, int col, int firstKey)
{
    EnsureVisible(row, col);
    if (!IsCellEditable(row, col))
        return;
    QRect rect;
    if (!IsCellVisible(row, col) || !GetCellRect(row, col, &rect))
        return;
    SendNotify(row, col, GRIDN_BEGINEDIT);
    const QPointer<CInPlaceEdit> editor = CreateInPlaceEditControl(rect, GetItemFormat(row, col), CInPlaceEdit::EditorId, row,
                                                    col, GetItemText(row, col), firstKey);
    // A screen reader names the editor by its cell.
    if (editor)
        editor->setAccessibleName(GridAccess::CellName(this, row, col));
}

CInPlaceEdit* CGridCtrl::CreateInPlaceEditControl(const QRect& rect, quint32 format, int /*id*/,
                                                  int row, int col, const QString& text, int firstKey)
{
    Qt::Alignment align = Qt::AlignLeft;
    if (format & GridFormat::Right)
        align = Qt::AlignRight;
    else if (format & GridFormat::Center)
        align = Qt::AlignHCenter;
    auto* edit = new CInPlaceEdit(viewport(), this, rect, align, row, col, text, firstKey, m_logFont);
    // A block of several cells pasted while a cell is edited goes into the
    // grid from that cell, as when the cell is current but not edited.
    edit->SetPasteHandler([this, edit](const QMimeData* data) {
        if (!data || !data->hasText() || !IsCellBlock(data->text()) || !PastesBlocks())
            return false;
        const CCellID cell(edit->Row(), edit->Column());
        edit->Cancel();
        PasteTextToGrid(cell, data);
        return true;
    });
    return edit;
}

bool CGridCtrl::IsCellBlock(const QString& text)
{
    if (text.contains(QLatin1Char('\t')))
        return true;
    // One line break at the end is the end of a single cell's line.
    QStringView lines(text);
    if (lines.endsWith(u"\r\n"))
        lines.chop(2);
    else if (lines.endsWith(u'\n'))
        lines.chop(1);
    return lines.contains(u'\n');
}

intptr_t CGridCtrl::OnNotify(int controlId, NMHDR* header)
{
    if (controlId == CInPlaceEdit::EditorId && header && header->code == GRIDN_ENDEDIT &&
        !m_bDestroying)
        OnEndInPlaceEdit(reinterpret_cast<GRIDEDITNOTIFY*>(header));
    return 0;
}

void CGridCtrl::SetColumnCheck(int col, ColumnCheck check)
{
    if (check)
        m_columnChecks.insert(col, std::move(check));
    else
        m_columnChecks.remove(col);
}

void CGridCtrl::SetKeyColumn(int col, std::function<bool(const QString&)> names, ColumnCheck check)
{
    m_keyCol = col;
    m_keyNames = std::move(names);
    m_keyCheck = std::move(check);
}

void CGridCtrl::SetSubjectColumn(int col, std::function<bool(int, const QString&)> changes)
{
    m_subjectCol = col;
    m_subjectChanges = std::move(changes);
}

QString CGridCtrl::CheckCellText(int row, int col, const QString& text) const
{
    const auto check = m_columnChecks.constFind(col);
    return check == m_columnChecks.constEnd() ? QString() : (*check)(row, text);
}

bool CGridCtrl::TakesTypedText(int row, int col, const QString& text)
{
    if (!IsValid(row, col) || text == GetItemText(row, col))
        return true;
    const QString reason = CheckCellText(row, col, text);
    if (reason.isEmpty())
        return true;
    InvalidateCellRect(CCellID(row, col));
    emit cellTextRefused(row, col, reason);
    return false;
}

void CGridCtrl::OnEndInPlaceEdit(GRIDEDITNOTIFY* record)
{
    const GRIDITEM& item = record->item;
    // A refused text: the cell keeps its text and the edit is not reported.
    if (!TakesTypedText(item.row, item.col, item.text))
        return;
    OnEndEditCell(item.row, item.col, item.text);
    InvalidateCellRect(CCellID(item.row, item.col));
    SendNotify(item.row, item.col, GRIDN_ENDEDIT);
    const int key = int(item.param);
    if (OnCtrlTabKey(key, Qt::KeyboardModifiers(int(item.state))))
        return;
    if (IsGridNavigationKey(key)) {
        // editing goes on in the cell the key moves to
        OnKeyDown(key, Qt::KeyboardModifiers(int(item.state)));
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, key);
    }
}

// ---------------------------------------------------------------------------
// Clipboard

std::vector<CCellID> CGridCtrl::SelectedCells() const
{
    std::vector<quint64> keys(m_SelectedCellMap.begin(), m_SelectedCellMap.end());
    std::sort(keys.begin(), keys.end());
    std::vector<CCellID> cells;
    cells.reserve(keys.size());
    for (quint64 key : keys)
        cells.push_back(KeyCell(key));
    return cells;
}

QMimeData* CGridCtrl::CopyTextFromGrid()
{
    const CCellBlock block = GetSelectedCellRange();
    if (!IsValid(block))
        return nullptr;
    return CellsMimeData(CopyBlockText(block, false));
}

QMimeData* CGridCtrl::CellsMimeData(const QString& text, CopyHeadings headings)
{
    // Marked as cells, so that a paste keeps the commas of a list cell, and
    // with the count of its headings, so that any grid can leave them out.
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QString::fromLatin1(kCellsMimeType), text.toUtf8());
    if (headings.lines > 0 || headings.rowFields > 0)
        data->setData(QString::fromLatin1(kHeadingsMimeType),
                      QByteArray::number(headings.lines) + ' ' + QByteArray::number(headings.rowFields));
    return data;
}

void CGridCtrl::OnEditCopy()
{
    if (QMimeData* data = CopyTextFromGrid())
        QApplication::clipboard()->setMimeData(data);
}

void CGridCtrl::OnEditCut()
{
    if (!m_bEditable)
        return;
    if (QMimeData* data = CopyTextFromGrid())
        QApplication::clipboard()->setMimeData(data);
    CutSelectedText();
}

void CGridCtrl::CutSelectedText()
{
    if (!m_bEditable)
        return;
    for (const CCellID& id : SelectedCells()) {
        if (!IsCellEditable(id.row, id.col))
            continue;
        SendNotify(id.row, id.col, GRIDN_BEGINEDIT);
        if (CGridCell* cell = MakeCell(id.row, id.col))
            EmptyCell(cell, id.row, id.col);
        SetModified(id.row, id.col);
        SendNotify(id.row, id.col, GRIDN_ENDEDIT);
    }
    viewport()->update();
}

void CGridCtrl::OnEditPaste()
{
    if (!m_bEditable)
        return;
    CCellID cell = m_idCurrentCell;
    if (!IsValid(cell))
        cell = GetTopleftNonFixedCell();
    if (!IsValid(cell))
        return;
    PasteTextToGrid(cell, QApplication::clipboard()->mimeData());
}

int CGridCtrl::PastedHeadingLines(const QStringList& lines, int col, CopyHeadings ownCopy,
                                  int* rowHeadingFields, int* atCol) const
{
    *rowHeadingFields = 0;
    *atCol = col;
    // A copy with headings may begin with the grid's title line.
    const int title = !m_strTitleLine.trimmed().isEmpty() && !lines.isEmpty() &&
                              lines[0].trimmed() == m_strTitleLine.trimmed()
                          ? 1
                          : 0;
    const auto ownCopyHeadings = [&] {
        // Another grid's copy: its headings as it counted them.
        if (ownCopy.lines <= 0 && ownCopy.rowFields <= 0)
            return 0;
        if (ownCopy.lines >= lines.size())
            return 0;
        *rowHeadingFields = ownCopy.rowFields;
        return ownCopy.lines;
    };
    if (m_nFixedRows <= 0 || lines.size() <= title + m_nFixedRows)
        return ownCopyHeadings();
    // The fields of a line as a copy writes them: a tab between cells.
    const auto fields = [](const QString& line) {
        QStringList out = line.split(QLatin1Char('\t'));
        for (QString& f : out)
            f = f.trimmed();
        return out;
    };
    // Whether the heading lines, after `skip` row headings, are the headings
    // of the columns from `from` on; *count: how many columns.
    const auto matchesAt = [&](int skip, int from, int* count) {
        for (int row = 0; row < m_nFixedRows; ++row) {
            const QStringList f = fields(lines[title + row]);
            const int pasted = int(f.size()) - skip;
            if (pasted <= 0 || from + pasted > m_nCols)
                return false;
            for (int c = 0; c < skip; ++c)
                if (f[c] != CopyText(row, c).trimmed())
                    return false;
            for (int j = 0; j < pasted; ++j)
                if (f[skip + j] != CopyText(row, from + j).trimmed())
                    return false;
            *count = pasted;
        }
        return true;
    };
    // The copied columns' headings, over the columns pasted into or over the
    // columns they were copied from (never the fixed columns: headings over
    // them are the row headings of a copy).
    const auto matches = [&](int skip, int* from, int* count) {
        if (matchesAt(skip, col, count)) {
            *from = col;
            return true;
        }
        for (*from = m_nFixedCols; *from < m_nCols; ++*from)
            if (*from != col && matchesAt(skip, *from, count))
                return true;
        return false;
    };
    int from = col;
    int count = 0;
    if (matches(0, &from, &count))
        return title + m_nFixedRows;
    if (m_nFixedCols > 0 && matches(m_nFixedCols, &from, &count)) {
        *rowHeadingFields = m_nFixedCols;
        // A copy with its rows' headings goes back where it came from when
        // it does not fit where it is pasted: a copied row comes back whole.
        if (col + count > m_nCols)
            *atCol = from;
        return title + m_nFixedRows;
    }
    return ownCopyHeadings();
}

namespace {

// The fields of a pasted line: tabs part them, and commas too in plain text;
// runs of separators count as one.
QStringList PastedFields(const QString& line, bool cells)
{
    QStringList tokens;
    QString token;
    bool inToken = false;
    for (QChar ch : line) {
        if (ch == QLatin1Char('\t') || (!cells && ch == QLatin1Char(','))) {
            if (inToken)
                tokens << token;
            token.clear();
            inToken = false;
        } else {
            token += ch;
            inToken = true;
        }
    }
    if (inToken)
        tokens << token;
    return tokens;
}

QString ValuesText(int n, const char* one, const char* many)
{
    return n == 1 ? QString::fromLatin1(one) : QString::number(n) + QString::fromLatin1(many);
}

}  // namespace

bool CGridCtrl::PasteTextToGrid(CCellID cell, const QMimeData* data)
{
    if (!IsCellEditable(cell.row, cell.col) || !data || !data->hasText())
        return false;
    const QString text = data->text();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Headings copied with the cells are not pasted: a copy and a paste of
    // the same columns give back the same cells.
    CopyHeadings ownCopy;
    const QList<QByteArray> counts =
        data->data(QString::fromLatin1(kHeadingsMimeType)).split(' ');
    if (counts.size() == 2) {
        ownCopy.lines = std::max(0, counts[0].toInt());
        ownCopy.rowFields = std::max(0, counts[1].toInt());
    }
    int rowFields = 0;
    int atCol = cell.col;
    const int headings = PastedHeadingLines(lines, cell.col, ownCopy, &rowFields, &atCol);
    // Cells copied from a grid or a spreadsheet are parted by tabs alone: a
    // list cell keeps its commas. Plain text is parted at commas too.
    const bool cells = headings > 0 || text.contains(QLatin1Char('\t')) ||
                       data->hasFormat(QString::fromLatin1(kCellsMimeType));
    std::vector<QStringList> rows;
    rows.reserve(size_t(lines.size()));
    // The text a line gives for the key column, where it gives one.
    std::vector<QString> keys(size_t(lines.size() - headings));
    std::vector<char> keyed(keys.size(), 0);
    for (int i = headings; i < lines.size(); ++i) {
        QString line = lines[i];
        // Each data line then begins with its row's headings: dropped too,
        // the key column's kept to be checked against the row.
        if (rowFields > 0) {
            int at = -1;
            for (int c = 0; c < rowFields && (c == 0 || at >= 0); ++c)
                at = line.indexOf(QLatin1Char('\t'), at + 1);
            if (at >= 0 && m_keyCol >= 0 && m_keyCol < rowFields) {
                keys[size_t(i - headings)] =
                    line.left(at).split(QLatin1Char('\t')).value(m_keyCol).trimmed();
                keyed[size_t(i - headings)] = 1;
            }
            line = at >= 0 ? line.mid(at + 1) : QString();
        }
        // An empty line before a line break empties the cell of its row.
        if (line.isEmpty() && i + 1 < lines.size())
            line = QStringLiteral(" ");
        rows.push_back(PastedFields(line, cells));
    }
    // A first column whose first text does not belong where it lands but
    // names a row, or without which the lines do not fit, is the key column's.
    if (rowFields == 0 && m_keyCol >= 0 && m_keyCol < atCol) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].isEmpty())
                continue;
            const QString first = rows[i][0].trimmed();
            const bool fits = atCol + int(rows[i].size()) <= m_nCols;
            if (!CheckCellText(cell.row + int(i), atCol, first).isEmpty() &&
                ((m_keyNames && m_keyNames(first)) || !fits)) {
                for (size_t k = 0; k < rows.size(); ++k) {
                    // A blank line names no row and pastes nothing.
                    if (rows[k].size() == 1 && rows[k][0].trimmed().isEmpty())
                        rows[k].clear();
                    if (rows[k].isEmpty())
                        continue;
                    keys[k] = rows[k].takeFirst().trimmed();
                    keyed[k] = 1;
                }
                atCol = m_keyCol + 1;
            }
            break;
        }
    }
    // Lines below the last row: the owner may add the rows they need.
    int lastRow = cell.row - 1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].isEmpty())
            lastRow = cell.row + int(i);
    if (lastRow >= m_nRows)
        emit pasteNeedsRows(lastRow);

    // The whole paste is decided before a cell is written: every value is
    // read by its column's check, and a value it refuses is left out.
    struct Refused
    {
        int line;
        int col;
        QString reason;
    };
    std::vector<Refused> refused;
    std::vector<Refused> refusedLines;
    std::vector<Refused> changedLines;
    std::vector<std::vector<char>> take(rows.size());
    int leftOut = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = cell.row + int(i);
        take[i].assign(size_t(rows[i].size()), 0);
        // A line whose key names another row, or none, is left out whole.
        if (keyed[i]) {
            if (!IsValid(row, m_keyCol)) {
                leftOut += int(rows[i].size()) + 1;
                continue;
            }
            const QString reason = m_keyCheck ? m_keyCheck(row, keys[i]) : QString();
            if (!reason.isEmpty()) {
                refusedLines.push_back({headings + int(i) + 1, m_keyCol, reason});
                continue;
            }
        }
        const size_t refusedBefore = refused.size();
        for (int j = 0; j < rows[i].size(); ++j) {
            const int col = atCol + j;
            if (!IsValid(row, col)) {
                ++leftOut;
                continue;
            }
            const QString reason = CheckCellText(row, col, rows[i][j].trimmed());
            if (reason.isEmpty())
                take[i][size_t(j)] = 1;
            else
                refused.push_back({headings + int(i) + 1, col, reason});
        }
        // A line that makes its row something else, with a value refused,
        // would leave that cell a value of what the row was: it is left out
        // whole, named by its first refused value.
        const int subject = m_subjectCol - atCol;
        if (refused.size() > refusedBefore && subject >= 0 && subject < int(rows[i].size())
            && take[i][size_t(subject)] && m_subjectChanges
            && m_subjectChanges(row, rows[i][subject].trimmed())) {
            changedLines.push_back(refused[refusedBefore]);
            refused.resize(refusedBefore);
            std::fill(take[i].begin(), take[i].end(), 0);
        }
    }

    int locked = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = cell.row + int(i);
        for (int j = 0; j < rows[i].size(); ++j) {
            const int col = atCol + j;
            if (!take[i][size_t(j)])
                continue;
            const QString value = rows[i][j].trimmed();
            // The owner may have changed the rows since.
            if (!IsValid(row, col)) {
                ++leftOut;
                continue;
            }
            // Read-only cells keep their text; a value they would have
            // changed is left out and counted.
            if (GetItemState(row, col) & GridState::ReadOnly) {
                if (value != GetItemText(row, col).trimmed())
                    ++locked;
                continue;
            }
            SendNotify(row, col, GRIDN_BEGINEDIT);
            SetItemText(row, col, value);
            SetModified(row, col);
            SendNotify(row, col, GRIDN_ENDEDIT);
            SetItemState(row, col, GetItemState(row, col) & ~GridState::Selected);
        }
    }
    viewport()->update();

    QStringList parts;
    // "<n> pasted values were left out: " and the first few, each with its
    // line, column and reason.
    const auto columnName = [this](int col) {
        const QString heading = m_nFixedRows > 0 ? CopyText(0, col).trimmed() : QString();
        return heading.isEmpty() ? QStringLiteral("column %1").arg(col + 1) : heading;
    };
    const auto leftOutPart = [&columnName](const std::vector<Refused>& list, const char* one,
                                           const char* many) {
        QString part = ValuesText(int(list.size()), one, many) +
                       (list.size() == 1 ? QStringLiteral(" was left out: ")
                                         : QStringLiteral(" were left out: "));
        constexpr size_t kNamed = 3;
        QStringList named;
        for (size_t k = 0; k < list.size() && k < kNamed; ++k) {
            const Refused& r = list[k];
            named << QStringLiteral("line %1, %2: %3").arg(r.line).arg(columnName(r.col), r.reason);
        }
        part += named.join(QStringLiteral("; "));
        if (list.size() > kNamed)
            part += QStringLiteral("; and %1 more").arg(list.size() - kNamed);
        return part + QLatin1Char('.');
    };
    if (!refusedLines.empty())
        parts << leftOutPart(refusedLines, "1 pasted line", " pasted lines");
    if (!changedLines.empty())
        parts << leftOutPart(changedLines, "1 pasted line", " pasted lines") + QLatin1Char(' ')
                     + QStringLiteral("A line that changes a row's %1 is left out whole when one of its "
                                      "values is left out: the row keeps its %1 and values.")
                           .arg(columnName(m_subjectCol));
    if (!refused.empty())
        parts << leftOutPart(refused, "1 pasted value", " pasted values");
    if (locked > 0)
        parts << ValuesText(locked, "1 pasted value", " pasted values") +
                     (locked == 1 ? QStringLiteral(" went to a cell that cannot be changed and was left out.")
                                  : QStringLiteral(" went to cells that cannot be changed and were left out."));
    if (leftOut > 0)
        parts << (leftOut == 1
                      ? QStringLiteral("1 pasted value did not fit in the table and was left out.")
                      : QString::number(leftOut) +
                            QStringLiteral(" pasted values did not fit in the table and were "
                                           "left out."));
    if (!parts.isEmpty())
        MessageBox(parts.join(QLatin1Char('\n')), Msg::Ok | Msg::IconWarning, this);
    return true;
}

bool CGridCtrl::OnUpdateEditCopy() const
{
    return IsValid(GetSelectedCellRange());
}

bool CGridCtrl::OnUpdateEditCut() const
{
    return m_bEditable && OnUpdateEditCopy();
}

bool CGridCtrl::OnUpdateEditPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return IsCellEditable(m_idCurrentCell.row, m_idCurrentCell.col) && data && data->hasText();
}

// ---------------------------------------------------------------------------
// Drag and drop

void CGridCtrl::EnableDragAndDrop(bool on)
{
    m_bAllowDragAndDrop = on;
    viewport()->setAcceptDrops(on);
}

void CGridCtrl::OnBeginDrag()
{
    QMimeData* data = CopyTextFromGrid();
    if (!data)
        return;
    const CCellBlock block = GetSelectedCellRange();
    SendNotify(block.minRow, block.minCol, GRIDN_FIXEDCOLUMNCLICK);
    m_MouseMode = MOUSE_DRAGGING;
    m_autoScrollTimer.stop();
    const Qt::DropAction action = ExecDrag(data);
    if (action == Qt::MoveAction)
        CutSelectedText();
    m_MouseMode = MOUSE_NOTHING;
}

QPixmap CGridCtrl::CreateDragImage(QSize* size)
{
    QRect r;
    if (!GetCellRect(m_idCurrentCell.row, m_idCurrentCell.col, &r))
        return QPixmap();
    const QColor back = ColorFromRef(m_crTextBkColour);
    QPixmap image(r.size());
    image.fill(back);
    {
        QPainter p(&image);
        DrawCell(p, m_idCurrentCell.row, m_idCurrentCell.col, QRect(QPoint(0, 0), r.size()), false);
    }
    image.setMask(image.createMaskFromColor(back));
    if (size)
        *size = r.size();
    return image;
}

Qt::DropAction CGridCtrl::ExecDrag(QMimeData* data)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void CGridCtrl::SetDropCell(CCellID cell)
{
    if (cell == m_idDropCell)
        return;
    if (IsValid(m_idDropCell)) {
        SetItemState(m_idDropCell.row, m_idDropCell.col,
                     GetItemState(m_idDropCell.row, m_idDropCell.col) & ~GridState::DropHilited);
        RedrawCell(m_idDropCell.row, m_idDropCell.col);
    }
    m_idDropCell = cell;
    if (IsValid(cell)) {
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GridState::DropHilited);
        RedrawCell(cell.row, cell.col);
    }
}

void CGridCtrl::dragEnterEvent(QDragEnterEvent* e)
{
    if (!m_bAllowDragAndDrop || !e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    // Take the drag, so that moves over other cells are heard; the effect
    // says where a drop can go.
    e->accept();
    dragMoveEvent(e);
}

void CGridCtrl::dragMoveEvent(QDragMoveEvent* e)
{
    if (!m_bAllowDragAndDrop || !e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    const CCellID cell = GetCellFromPt(e->position().toPoint(), false);
    if (!IsValid(cell)) {
        SetDropCell(CCellID());
        e->ignore();
        return;
    }
    SetDropCell(cell);
    if (!IsCellEditable(cell.row, cell.col)) {
        e->ignore();
        return;
    }
    e->setDropAction((e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
    e->accept();
}

void CGridCtrl::dragLeaveEvent(QDragLeaveEvent* e)
{
    SetDropCell(CCellID());
    e->accept();
}

void CGridCtrl::dropEvent(QDropEvent* e)
{
    const CCellID cell = m_idDropCell;
    SetDropCell(CCellID());
    if (!m_bAllowDragAndDrop || !IsCellEditable(cell.row, cell.col)) {
        e->ignore();
        return;
    }
    m_MouseMode = MOUSE_NOTHING;
    e->setDropAction((e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
    PasteTextToGrid(cell, e->mimeData());
    e->accept();
}

// ---------------------------------------------------------------------------
// Title tips

void CGridCtrl::ShowTitleTip(QPoint p)
{
    if (!m_bTitleTips)
        return;
    if (m_pTitleTip && m_pTitleTip->isVisible() && !m_pTitleTip->HoverRect().contains(p))
        m_pTitleTip->Hide();
    const CCellID cell = GetCellFromPt(p);
    QRect text, hover;
    if (!IsValid(cell) || !GetTextRect(cell.row, cell.col, &text) ||
        !GetCellRect(cell.row, cell.col, &hover))
        return;
    if (!m_pTitleTip)
        m_pTitleTip = std::make_unique<CTitleTip>(this);
    const QFont font = GetItemFont(cell.row, cell.col);
    m_pTitleTip->Show(text, GetItemText(cell.row, cell.col), hover, &font);
}

void CGridCtrl::HideTitleTip()
{
    if (m_pTitleTip)
        m_pTitleTip->Hide();
}
