/*
 * Walks the raw bytes of a worksheet part, tag by tag, and notes the row number of each row
 * element and the merged ranges. ScanSheetLayout reads in chunks and keeps its state in locals
 * that its helper lambdas share: the buffer, the position, and whether it is inside the sheet data
 * or a row. Where an XML parser might see something else it clears followed and stops.
 * AscendingRowElements works on the row numbers found and picks the elements that can be streamed
 * as stored. XlsxMergeIndex takes merged ranges, drops overlaps and answers lookups by cell,
 * provided rows are asked in ascending order.
 */
#include "platform/xlsx/XlsxSheetLayout.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A character's code: a byte as Latin-1, as QString::fromLatin1 reads it.
unsigned char code(char c)
{
    return static_cast<unsigned char>(c);
}
char16_t code(QChar c)
{
    return c.unicode();
}

// The local part of a tag name: "x:row" -> "row".
QByteArrayView localName(QByteArrayView name)
{
    // Searches from the end, so what follows the last colon is returned; a name without a colon
    // comes back whole. The result is a view into the caller's bytes.
    for (qsizetype i = name.size(); i-- > 0;) {
        if (name[i] == ':')
            return name.sliced(i + 1);
    }
    return name;
}

// The value of the attribute named exactly name in a tag's bytes (from
// after its name to before its '>'); *found tells whether it is there.
QByteArrayView attribute(QByteArrayView tag, QByteArrayView name, bool* found)
{
    *found = false;
    // Each turn takes one name="value" pair and steps over the whole quoted value, so text inside
    // a value, as in t="r=5", is not mistaken for an attribute. Slashes are skipped like blanks
    // because the bytes of an empty element's tag end in one.
    qsizetype i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && (isBlank(tag[i]) || tag[i] == '/'))
            ++i;
        const qsizetype start = i;
        while (i < tag.size() && tag[i] != '=' && !isBlank(tag[i]))
            ++i;
        const QByteArrayView key = tag.sliced(start, i - start);
        while (i < tag.size() && (isBlank(tag[i]) || tag[i] == '='))
            ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\''))
            return {};
        const char quote = tag[i++];
        const qsizetype valueStart = i;
        while (i < tag.size() && tag[i] != quote)
            ++i;
        // The whole key is compared, prefix included, so x:r does not answer for r.
        if (key == name) {
            *found = true;
            return tag.sliced(valueStart, i - valueStart);
        }
        ++i;
    }
    return {};
}

// The value of the attribute named name, as attribute() finds it; at once
// when it is the tag's first, written name="value" after one blank.
QByteArrayView firstAttribute(QByteArrayView tag, QByteArrayView name, bool* found)
{
    // The fixed part is a blank, the name, an equals sign and a quote. For r that is 4 bytes, so
    // in ' r="12"' the value starts at index 4 and its closing quote is at 6. Any other form, such
    // as two blanks or single quotes, falls through to attribute(), so this path changes the speed
    // and not the result.
    const qsizetype head = name.size() + 3;
    if (tag.size() > head && tag[0] == ' ' && tag.sliced(1, name.size()) == name && tag[head - 2] == '='
        && tag[head - 1] == '"') {
        const void* quote = std::memchr(tag.data() + head, '"', size_t(tag.size() - head));
        if (quote) {
            *found = true;
            return tag.sliced(head, static_cast<const char*>(quote) - tag.data() - head);
        }
    }
    return attribute(tag, name, found);
}

// A plain decimal number of at most seven digits; -1 otherwise.
int plainNumber(QByteArrayView text)
{
    // The bound keeps n at 9999999 or less, which fits an int, and still admits the last row,
    // 1048576. A sign, a blank or an entity gives -1.
    if (text.isEmpty() || text.size() > 7)
        return -1;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

namespace {

// Reads up to three letters as a base 26 number whose digits run from 1 to 26, then decimal digits
// to the end. "AB12" gives 1 * 26 + 2 = 28, so column 27, and row 11. The outputs are written only
// on success. The code() overloads let one template serve both bytes and QStringView.
template <class View>
bool parseCellReference(View ref, int* row, int* column)
{
    qsizetype i = 0;
    int col = 0;
    while (i < ref.size() && i < 3) {
        const unsigned c = unsigned(code(ref[i]));
        if (c >= 'A' && c <= 'Z')
            col = col * 26 + int(c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            col = col * 26 + int(c - 'a' + 1);
        else
            break;
        ++i;
    }
    // Three letters can reach 18278 (ZZZ), hence the check against a sheet's 16384 columns. The
    // other tests refuse a text without letters, without digits, or with more than seven
    // characters after the letters, which also keeps r within an int.
    if (i == 0 || col > 16384 || i == ref.size() || i + 7 < ref.size())
        return false;
    int r = 0;
    for (; i < ref.size(); ++i) {
        const unsigned c = unsigned(code(ref[i]));
        if (c < '0' || c > '9')
            return false;
        r = r * 10 + int(c - '0');
    }
    if (r < 1 || r > 1048576)
        return false;
    *row = r - 1;
    *column = col - 1;
    return true;
}

// Splits at the first colon and reads each side as a cell, then orders the corners, so "B4:A2"
// gives the same range as "A2:B4". *range is left alone on failure.
template <class View>
bool parseMergedRange(View ref, int rows, int columns, XlsxRange* range)
{
    qsizetype colon = -1;
    for (qsizetype i = 0; i < ref.size(); ++i) {
        if (code(ref[i]) == ':') {
            colon = i;
            break;
        }
    }
    XlsxRange m;
    if (colon <= 0 || !parseCellReference(ref.first(colon), &m.firstRow, &m.firstColumn)
        || !parseCellReference(ref.sliced(colon + 1), &m.lastRow, &m.lastColumn))
        return false;
    if (m.firstRow > m.lastRow)
        std::swap(m.firstRow, m.lastRow);
    if (m.firstColumn > m.lastColumn)
        std::swap(m.firstColumn, m.lastColumn);
    // Only the far ends are cut: with 3 rows, "A2:B4" (rows 1 to 3) becomes rows 1 to 2. A range
    // that starts beyond the window now has its first row or column past its last and is refused,
    // and so is one that the cut shrinks to a single cell.
    m.lastRow = std::min(m.lastRow, rows - 1);
    m.lastColumn = std::min(m.lastColumn, columns - 1);
    if (m.firstRow > m.lastRow || m.firstColumn > m.lastColumn
        || (m.firstRow == m.lastRow && m.firstColumn == m.lastColumn))
        return false;
    *range = m;
    return true;
}

}  // namespace

bool ParseXlsxCellReference(QStringView ref, int* row, int* column)
{
    return parseCellReference(ref, row, column);
}

// The numbers must rise strictly, so a row stored twice counts as out of order. An empty list or a
// single row is in order.
bool XlsxSheetLayout::InOrder() const
{
    for (size_t i = 1; i < rowNumbers.size(); ++i) {
        if (rowNumbers[i] <= rowNumbers[i - 1])
            return false;
    }
    return true;
}

bool ParseMergedRange(QStringView ref, int rows, int columns, XlsxRange* range)
{
    return parseMergedRange(ref, rows, columns, range);
}

// Goes from one '<' to the next and acts on the tag found there, until the part ends, the root
// proves empty, or followed or complete turns false. Check both flags before relying on the lists.
// *layout is reset first, while captured is appended to and must be given whenever capture lists
// anything.
void ScanSheetLayout(QIODevice* device, int rows, int columns, qint64 maxRows, XlsxSheetLayout* layout,
                     const std::vector<int>* capture, QByteArray* captured, qint64 maxCapture)
{
    // As the XML read keeps them (CXlsxReader).
    constexpr size_t kMaxMerged = 65536;
    constexpr int kSheetRows = 1048576;
    *layout = XlsxSheetLayout();
    QByteArray buf;
    qsizetype pos = 0;            // next byte to look at
    qsizetype captureFrom = -1;   // start of the row element being captured
    // Moves on only at a match, which is why capture must be ascending.
    size_t nextCapture = 0;
    bool atEnd = false;
    bool inData = false;
    bool inRow = false;
    bool rowHasCell = false;
    bool rootSeen = false;
    int row = -1;
    qint64 filledRows = 0;
    auto unfollowed = [&] { layout->followed = false; };

    // Reads more; false at the end of the part. Bytes before pos (and
    // before a capture under way) are dropped first.
    auto more = [&]() -> bool {
        if (atEnd)
            return false;
        // During a capture the bytes from the row's start tag on must stay in the buffer. What is
        // kept moves to the front, so pos and captureFrom shift here, and any other index or
        // pointer into buf is stale after a call.
        const qsizetype keep = captureFrom >= 0 ? std::min(captureFrom, pos) : pos;
        buf.remove(0, keep);
        pos -= keep;
        if (captureFrom >= 0) {
            captureFrom -= keep;
            // Checked before each read, not just at the row's end, so that one huge row cannot
            // grow the buffer without limit.
            if (buf.size() - captureFrom > maxCapture) {
                unfollowed();
                return false;
            }
        }
        constexpr qint64 kChunk = 1 << 20;
        const qsizetype had = buf.size();
        buf.resize(had + kChunk);
        const qint64 n = device->read(buf.data() + had, kChunk);
        // A read error (-1) counts as the end of the part: the buffer shrinks back to what it
        // held, and atEnd stops later reads.
        buf.resize(had + std::max<qint64>(n, 0));
        if (n <= 0)
            atEnd = true;
        return n > 0;
    };
    // The index of the first occurrence of what at or after from, reading
    // more as needed (what lies before it is dropped); -1 at the end.
    auto find = [&](qsizetype from, const char* what) -> qsizetype {
        const qsizetype length = qsizetype(std::strlen(what));
        qsizetype at = from;
        while (true) {
            qsizetype found = -1;
            if (length == 1) {
                const char* d = buf.constData();
                const void* hit = at < buf.size() ? std::memchr(d + at, what[0], size_t(buf.size() - at)) : nullptr;
                found = hit ? static_cast<const char*>(hit) - d : -1;
            } else {
                found = buf.indexOf(QByteArrayView(what, length), at);
            }
            if (found >= 0)
                return found;
            // The last length - 1 bytes may begin a match split between two reads, so the search
            // resumes there. For "-->" with 100 bytes held that is index 98.
            pos = std::max(at, buf.size() - length + 1);
            if (!more())
                return -1;
            at = pos;
        }
    };
    // No tag is longer: only a hostile part holds one.
    constexpr qsizetype kMaxTag = 1 << 20;

    while (layout->followed && layout->complete) {
        const char* at = pos < buf.size() ? static_cast<const char*>(
                                                std::memchr(buf.constData() + pos, '<', size_t(buf.size() - pos)))
                                          : nullptr;
        const qsizetype lt = at ? at - buf.constData() : find(pos, "<");
        if (lt < 0)
            break;
        pos = lt;
        // The value tags around a cell's value and a cell's end tag, as a
        // spreadsheet program writes them, tell nothing: passed at once.
        if (inData && pos + 4 <= buf.size()) {
            const char* t = buf.constData() + pos + 1;
            if (t[0] == 'v' && t[1] == '>') {
                pos += 3;
                continue;
            }
            if (t[0] == '/' && (t[1] == 'v' || t[1] == 'c') && t[2] == '>') {
                pos += 4;
                continue;
            }
        }
        while (buf.size() - pos < 2 && more()) {
        }
        const char* close = nullptr;
        qsizetype skip = 0;
        // Most marks are tags; the others start "<!" or "<?".
        const char second = pos + 1 < buf.size() ? buf.at(pos + 1) : 0;
        QByteArrayView head;
        if (second == '!' || second == '?') {
            // Nine bytes are the length of "<![CDATA[", the longest mark tested; near the end of
            // the part head may be shorter.
            while (buf.size() - pos < 9 && more()) {
            }
            head = QByteArrayView(buf).sliced(pos, std::min<qsizetype>(9, buf.size() - pos));
        }
        if (head.isEmpty()) {
            // A tag: looked at below.
        } else if (head.startsWith("<!--")) {
            close = "-->";
            skip = 4;
        } else if (head.startsWith("<![CDATA[")) {
            close = "]]>";
            skip = 9;
        } else if (head.startsWith("<?")) {
            close = "?>";
            skip = 2;
        } else if (head.startsWith("<!")) {
            // A document type may declare entities the XML read would follow.
            unfollowed();
            break;
        }
        if (close) {
            // These stretches are passed whole, since a '<' inside them starts no tag. The search
            // begins after the opening mark, so the dashes of "<!-->" do not close the comment
            // they open.
            const qsizetype end = find(pos + skip, close);
            if (end < 0)
                break;
            pos = end + qsizetype(std::strlen(close));
            continue;
        }
        // A tag: its end is the first '>' outside quotes.
        qsizetype end = pos + 1;
        // Holds the kind of quote that is open. It lives outside the loop so that a value split
        // between two reads is still known to be open after the second.
        char quote = 0;
        while (end - pos <= kMaxTag) {
            if (end >= buf.size()) {
                // more() may move the tag to the front of the buffer, so the place reached is kept
                // as a distance from pos.
                const qsizetype offset = end - pos;
                if (!more())
                    break;
                end = pos + offset;
                continue;
            }
            // The bytes at hand up to the tag's size bound, passed by pointer.
            const char* d = buf.constData();
            const qsizetype stop = std::min(buf.size(), pos + kMaxTag + 1);
            bool ended = false;
            for (; end < stop; ++end) {
                const char c = d[end];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    ended = true;
                    break;
                }
            }
            if (ended)
                break;
        }
        if (end - pos > kMaxTag) {
            unfollowed();
            break;
        }
        if (end >= buf.size())
            break;   // the part ends inside a tag: the XML read says so
        const qsizetype tagStart = pos;
        const char* d = buf.constData();
        const bool endTag = d[pos + 1] == '/';
        // An element such as <row r="5"/> gets no end tag, so it must not set inRow or inData.
        const bool empty = d[end - 1] == '/';
        qsizetype nameEnd = pos + (endTag ? 2 : 1);
        while (nameEnd < end && !isBlank(d[nameEnd]) && d[nameEnd] != '/' && d[nameEnd] != '>')
            ++nameEnd;
        const qsizetype nameStart = pos + (endTag ? 2 : 1);
        const QByteArrayView name = QByteArrayView(buf).sliced(nameStart, nameEnd - nameStart);
        const QByteArrayView local = localName(name);
        const QByteArrayView attributes = QByteArrayView(buf).sliced(nameEnd, end - nameEnd);
        // From here on nothing in this turn reads more, so the views name, local and attributes
        // stay valid.
        pos = end + 1;

        // The first start tag is the root. It is copied because the buffer's bytes are dropped
        // later, and an empty root leaves nothing to look at.
        if (!rootSeen && !endTag) {
            rootSeen = true;
            layout->rootTag = buf.mid(tagStart, end + 1 - tagStart);
            layout->rootName = name.toByteArray();
            if (empty)
                break;
            continue;
        }
        // The names asked for differ in their size or first letter.
        const qsizetype localSize = local.size();
        const char first = localSize > 0 ? local[0] : 0;
        if (localSize == 9 && first == 's' && local == "sheetData") {
            if (!endTag && !empty) {
                inData = true;
                layout->sheetDataName = name.toByteArray();
            } else if (endTag) {
                inData = false;
            }
            if (inRow)
                unfollowed();
            continue;
        }
        // Outside the sheet data only mergeCell counts. A range that cannot be used is skipped,
        // but an '&' may begin an entity that spells a usable one, so that ends the look. Ranges
        // past kMaxMerged are ignored.
        if (!inData) {
            if (!endTag && localSize == 9 && first == 'm' && local == "mergeCell"
                && layout->merged.size() < kMaxMerged) {
                bool found = false;
                const QByteArrayView ref = attribute(attributes, "ref", &found);
                XlsxRange m;
                if (ref.contains('&'))
                    unfollowed();
                else if (parseMergedRange(ref, rows, columns, &m))
                    layout->merged.push_back(m);
            }
            continue;
        }
        if (localSize == 3 && first == 'r' && local == "row") {
            if (endTag) {
                if (!inRow) {
                    unfollowed();
                    continue;
                }
                inRow = false;
                // pos is already past the end tag, so the copy holds the whole element, from start
                // tag through end tag.
                if (captureFrom >= 0) {
                    captured->append(buf.mid(captureFrom, pos - captureFrom));
                    captureFrom = -1;
                    if (captured->size() > maxCapture)
                        unfollowed();
                }
                // Rows without a counted cell leave the count alone. With maxRows 100, the look
                // stops at the end of the 101st filled row.
                if (rowHasCell && ++filledRows > maxRows)
                    layout->complete = false;
                continue;
            }
            if (inRow || layout->rowNumbers.size() >= size_t(kSheetRows)) {
                unfollowed();
                continue;
            }
            bool found = false;
            const QByteArrayView r = firstAttribute(attributes, "r", &found);
            const int n = found ? plainNumber(r) : -1;
            if (found && (n < 1 || n > kSheetRows)) {
                unfollowed();   // such as an entity: the XML read may see another number
                continue;
            }
            // A row without r follows the one stored before it. As row starts at -1, a first such
            // row becomes 0; the number is held at the sheet's last row.
            row = found ? n - 1 : std::min(row + 1, kSheetRows - 1);
            const int element = int(layout->rowNumbers.size());
            layout->rowNumbers.push_back(row);
            rowHasCell = false;
            // capture lists positions in rowNumbers, not sheet rows: with rows stored as 1, 9, 4,
            // entry 2 picks the row numbered 4.
            if (capture && nextCapture < capture->size() && (*capture)[nextCapture] == element) {
                ++nextCapture;
                if (!found) {
                    unfollowed();   // read apart, it could not take its number from the row before
                    continue;
                }
                if (empty) {
                    captured->append(buf.mid(tagStart, pos - tagStart));
                } else {
                    captureFrom = tagStart;
                }
            }
            if (!empty)
                inRow = true;
            continue;
        }
        if (localSize == 1 && first == 'c' && !endTag) {
            if (!inRow) {
                unfollowed();
                continue;
            }
            bool found = false;
            const QByteArrayView ref = firstAttribute(attributes, "r", &found);
            if (found) {
                int refRow = 0;
                int refColumn = 0;
                if (ref.contains('&') || !parseCellReference(ref, &refRow, &refColumn)
                    || refRow != row) {
                    unfollowed();   // a cell that names another row than its own
                    continue;
                }
                // An empty element such as <c r="B2"/> has no content, and a cell outside the
                // window is not wanted, so neither makes its row count. Below, a cell without r
                // has no known column, and its row alone decides.
                if (!empty && refRow < rows && refColumn < columns)
                    rowHasCell = true;
            } else if (!empty && row < rows) {
                rowHasCell = true;
            }
        }
    }
    // The part ended before the captured row's end tag, so nothing of that row was appended.
    if (inRow && layout->followed && layout->complete && captureFrom >= 0)
        unfollowed();
}

std::vector<char> AscendingRowElements(const std::vector<int>& rowNumbers)
{
    // The longest strictly ascending subsequence, in n log n.
    const size_t n = rowNumbers.size();
    std::vector<int> tails;          // element ending the best run of each length
    std::vector<int> before(n, -1);  // the element before each in its run
    tails.reserve(64);
    // Each entry of tails is the element with the lowest row that ends a run of that length, so
    // the rows behind tails ascend and can be searched by halves. For rows 0, 4, 1, 2 the 1
    // replaces the 4 at length two and the 2 extends it, giving flags 1, 0, 1, 1.
    for (size_t i = 0; i < n; ++i) {
        // Finds the first tail whose row is not below this one, so an equal row replaces and does
        // not extend: of rows 3, 3 the later is kept.
        const auto it = std::lower_bound(tails.begin(), tails.end(), rowNumbers[i],
                                         [&](int element, int value) { return rowNumbers[size_t(element)] < value; });
        if (it != tails.begin())
            before[i] = *(it - 1);
        if (it == tails.end())
            tails.push_back(int(i));
        else
            *it = int(i);
    }
    std::vector<char> kept(n, 0);
    // Follows the links back from the end of the longest run. tails itself cannot serve, as its
    // entries may belong to different runs.
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[size_t(i)])
        kept[size_t(i)] = 1;
    return kept;
}

// Sorts a copy of the ranges and keeps those that overlap none kept before. Each column's list is
// then free of overlaps and ordered by row, which At() relies on. A range that reaches outside the
// columns is left out whole, not cut.
XlsxMergeIndex::XlsxMergeIndex(const std::vector<XlsxRange>& ranges, int columns)
    : m_byColumn(size_t(std::max(columns, 0))), m_next(size_t(std::max(columns, 0)), 0)
{
    std::vector<XlsxRange> sorted = ranges;
    auto key = [](const XlsxRange& r) { return std::tuple(r.firstRow, r.firstColumn, r.lastRow, r.lastColumn); };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const XlsxRange& a, const XlsxRange& b) { return key(a) < key(b); });
    for (const XlsxRange& r : sorted) {
        if (r.firstColumn < 0 || r.lastColumn >= columns)
            continue;
        // Ranges come by first row: one overlaps a kept range of its
        // columns when it starts above that column's last kept range's end.
        bool overlaps = false;
        // With A2:B4 (rows 1 to 3) kept, B4:C6 starts at row 3 in column 1, where the last kept
        // range ends at row 3, so it is dropped. A copy of a range fails the same test.
        for (int c = r.firstColumn; c <= r.lastColumn && !overlaps; ++c) {
            const std::vector<int>& kept = m_byColumn[size_t(c)];
            overlaps = !kept.empty() && m_ranges[size_t(kept.back())].lastRow >= r.firstRow;
        }
        if (overlaps)
            continue;
        const int index = int(m_ranges.size());
        m_ranges.push_back(r);
        for (int c = r.firstColumn; c <= r.lastColumn; ++c)
            m_byColumn[size_t(c)].push_back(index);
    }
}

// Passes the column's ranges that end above row, then tests just the next one. With ranges on rows
// 1 to 3 and 6 to 7, row 4 passes the first and gives -1, and the second waits for row 6. The
// position never moves back, so rows must not descend within a column. The result is an index for
// Range().
int XlsxMergeIndex::At(int row, int column)
{
    if (column < 0 || size_t(column) >= m_byColumn.size())
        return -1;
    const std::vector<int>& list = m_byColumn[size_t(column)];
    size_t& next = m_next[size_t(column)];
    while (next < list.size() && m_ranges[size_t(list[next])].lastRow < row)
        ++next;
    return next < list.size() && m_ranges[size_t(list[next])].firstRow <= row ? list[next] : -1;
}
