/*
 * Rewrites a finished PDF so that it has named places, links that jump to them and a bookmark
 * tree. `AddPdfPlaces` has `ReadPdf` cut the file into objects by number, collects changed and new
 * objects in a map of its own, merges them over the old ones and writes the whole file again with
 * a new cross-reference table. Links and the name tree meet through the UTF-8 bytes of a place's
 * name, so both sides must encode it alike. The parsing relies on the plain layout `QPdfWriter`
 * produces and is no general PDF reader.
 */
#include "PdfPlaces.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

// A PDF literal string: (text), with its backslashes and parentheses escaped.
QByteArray Literal(const QByteArray& text)
{
    QByteArray out = "(";
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + ')';
}

// A text string for a bookmark title: UTF-16 with its byte order mark, in hex.
QByteArray TextString(const QString& text)
{
    QByteArray out = "<FEFF";
    // Each UTF-16 unit becomes four hex digits, so "Aé" gives <FEFF004100E9>. Hex needs no
    // escaping, and a character outside the basic plane comes out as its two surrogates.
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

// Fixed notation with two decimals: PDF numbers have no exponent form, and `QByteArray::number`
// writes a point whatever the locale.
QByteArray Number(double value)
{
    return QByteArray::number(value, 'f', 2);
}

// A PDF as QPdfWriter writes it: a header, the objects, one cross-reference
// table and the trailer.
struct PdfFile
{
    QByteArray header;              // up to the first object
    QMap<int, QByteArray> objects;  // each "N 0 obj ... endobj", by number
    QByteArray trailer;             // the trailer dictionary's body
};

// Splits the file at the offsets of its cross-reference table: an object runs
// from its offset to the next one's (or the table's).
bool ReadPdf(const QByteArray& pdf, PdfFile* file)
{
    // The last "startxref" counts; the number on the line after it is the byte offset of the
    // table.
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    if (startAt < 0)
        return false;
    const qsizetype xref = pdf.mid(startAt + 9, 32).trimmed().split('\n').value(0).trimmed().toLongLong();
    // A file that keeps its cross-references in a stream has no "xref" word at that offset and is
    // turned down here.
    if (xref <= 0 || xref >= pdf.size() || !pdf.mid(xref).startsWith("xref"))
        return false;
    qsizetype at = pdf.indexOf('\n', xref) + 1;
    // The line after "xref" gives the first object number and the count, such as "0 25". Numbering
    // must start at 0, because the loop below takes its index as the object number.
    const QList<QByteArray> section = pdf.mid(at, pdf.indexOf('\n', at) - at).trimmed().split(' ');
    if (section.size() != 2 || section[0] != "0")
        return false;
    const int count = section[1].toInt();
    at = pdf.indexOf('\n', at) + 1;
    QMap<qsizetype, int> numberAt;
    // Entries are exactly 20 bytes: a ten-digit offset, a space, a five-digit generation, a space,
    // then the type at index 17. Free entries ('f') have no object and are passed over.
    for (int i = 0; i < count; ++i, at += 20) {
        const QByteArray entry = pdf.mid(at, 20);
        if (entry.size() < 18)
            return false;
        if (entry[17] == 'n')
            numberAt.insert(entry.left(10).toLongLong(), i);
    }
    if (numberAt.isEmpty())
        return false;
    // The map is sorted by offset, not by object number, so the next key is where this object
    // ends. With objects at 15 and 120 and the table at 300, the first takes bytes 15 to 119 and
    // the second 120 to 299.
    for (auto it = numberAt.cbegin(); it != numberAt.cend(); ++it) {
        const auto next = std::next(it);
        const qsizetype end = next == numberAt.cend() ? xref : next.key();
        if (it.key() >= end)
            return false;
        file->objects.insert(it.value(), pdf.mid(it.key(), end - it.key()));
    }
    file->header = pdf.left(numberAt.firstKey());
    const qsizetype trailerAt = pdf.indexOf("trailer", xref);
    const qsizetype open = pdf.indexOf("<<", trailerAt);
    // The first ">>" ends the body, so the trailer dictionary must hold no nested dictionary.
    const qsizetype close = pdf.indexOf(">>", open);
    if (trailerAt < 0 || open < 0 || close < 0)
        return false;
    file->trailer = pdf.mid(open + 2, close - open - 2);
    return true;
}

// The body of an object that holds no stream ("<< ... >>").
QByteArray Body(const QByteArray& object)
{
    const qsizetype from = object.indexOf("obj") + 3;
    const qsizetype to = object.lastIndexOf("endobj");
    // If "obj" is not found, `from` is 2; if "endobj" is not found, `to` is -1. Both give an empty
    // body, which callers treat as no match.
    return from < 3 || to < from ? QByteArray() : object.mid(from, to - from).trimmed();
}

// The string of a literal that starts at `at` (an opening parenthesis), its
// escapes undone.
QByteArray ReadLiteral(const QByteArray& pdf, qsizetype at, qsizetype* end = nullptr)
{
    QByteArray out;
    int depth = 0;
    qsizetype i = at;
    for (; i < pdf.size(); ++i) {
        const char c = pdf[i];
        if (c == '\\' && i + 1 < pdf.size()) {
            // The byte after a backslash is taken as it stands, so an escaped parenthesis doesn't
            // change the depth.
            out += pdf[++i];
            continue;
        }
        // Only the outermost parentheses are dropped; balanced inner ones belong to the text, so
        // (a(b)c) reads as a(b)c.
        if (c == '(' && depth++ == 0)
            continue;
        if (c == ')' && --depth == 0)
            break;
        out += c;
    }
    // One past the closing parenthesis, held to the size of the data when the string is not
    // closed.
    if (end)
        *end = std::min(i + 1, pdf.size());
    return out;
}

// A text string's characters: UTF-16 after its byte order mark, else bytes.
QString TextOf(const QByteArray& raw)
{
    if (!raw.startsWith("\xFE\xFF"))
        return QString::fromLatin1(raw);
    QString text;
    // Bytes are paired high byte first, so 00 41 is "A"; an odd byte at the end is ignored.
    for (qsizetype i = 2; i + 1 < raw.size(); i += 2)
        text += QChar(char16_t((uchar(raw[i]) << 8) | uchar(raw[i + 1])));
    return text;
}

// What a link's URI becomes: an action dictionary, or empty to keep it.
QByteArray ActionFor(const QByteArray& uri)
{
    const QUrl url(QString::fromUtf8(uri));
    // Web addresses and links without a place keep the action they have.
    if (!url.isRelative() || !url.hasFragment() || url.fragment().isEmpty())
        return {};
    // Decoded and then put in UTF-8, the same bytes `AddPdfPlaces` uses as keys of the name tree;
    // any difference would leave the jump without a target.
    const QByteArray place = Literal(url.fragment(QUrl::FullyDecoded).toUtf8());
    const QString path = url.path(QUrl::FullyDecoded);
    if (path.isEmpty())
        return "<< /Type /Action /S /GoTo /D " + place + " >>";
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return {};
    // "Guide.pdf#setup" becomes a GoToR action with the file (Guide.pdf) and the place (setup),
    // which the viewer looks up in the other PDF's own name tree.
    return "<< /Type /Action /S /GoToR /F " + Literal(path.toUtf8()) + " /D " + place
           + " /NewWindow false >>";
}

}  // namespace

// Needs the PDF complete and closed by its writer. On failure it returns false with the reason in
// `error`, which must not be null. The file on disk stays as it was until the last step opens it
// for writing.
bool AddPdfPlaces(const QString& pdfPath, const QList<PdfPlace>& places,
                  const QList<PdfBookmark>& bookmarks, QString* error)
{
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + pdfPath;
        return false;
    }
    PdfFile pdf;
    const bool read = ReadPdf(file.readAll(), &pdf);
    file.close();
    if (!read) {
        *error = pdfPath + QStringLiteral(": not a PDF as QPdfWriter writes it");
        return false;
    }
    const QString trailer = QString::fromLatin1(pdf.trailer);
    const auto root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R")).match(trailer);
    const auto info = QRegularExpression(QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R")).match(trailer);
    // Without a match this is 0 and the catalog body comes out empty, so the one test below covers
    // a missing root as well.
    const int catalogNumber = root.captured(1).toInt();
    QByteArray catalog = Body(pdf.objects.value(catalogNumber));
    const auto pagesRef = QRegularExpression(QStringLiteral("/Pages\\s+(\\d+)\\s+0\\s+R"))
                              .match(QString::fromLatin1(catalog));
    // The closing ">>" is required because new entries are added later by cutting off those two
    // bytes.
    if (!root.hasMatch() || !catalog.endsWith(">>") || !pagesRef.hasMatch()) {
        *error = pdfPath + QStringLiteral(": no catalog");
        return false;
    }
    const QString pagesBody = QString::fromLatin1(Body(pdf.objects.value(pagesRef.captured(1).toInt())));
    // The kids of the root node are taken as the pages themselves, in order, so that a position in
    // this list equals `PdfSpot::page`. This holds for a flat page tree.
    const auto kids = QRegularExpression(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]")).match(pagesBody);
    QList<int> pages;
    auto refs = QRegularExpression(QStringLiteral("(\\d+)\\s+0\\s+R")).globalMatch(kids.captured(1));
    while (refs.hasNext())
        pages.append(refs.next().captured(1).toInt());
    if (pages.isEmpty()) {
        *error = pdfPath + QStringLiteral(": no pages");
        return false;
    }
    // New objects are numbered from here on, above all existing ones, so they can't replace any.
    int next = pdf.objects.lastKey() + 1;
    auto destination = [&](const PdfSpot& spot) {
        // A page number past the end goes to the last page. The nulls in the destination leave the
        // viewer's horizontal position and zoom unchanged.
        const int page = std::clamp(spot.page, 0, int(pages.size()) - 1);
        return "[" + QByteArray::number(pages[page]) + " 0 R /XYZ null " + Number(spot.top)
               + " null]";
    };

    // The objects of the update, by number.
    QMap<int, QByteArray> objects;

    // Links to places.
    static const QRegularExpression linkObject(
        QStringLiteral("^<<\\s*/Type /Annot\\s*/Subtype /Link\\b"));
    for (auto it = pdf.objects.cbegin(); it != pdf.objects.cend(); ++it) {
        // Looks at the first 4096 bytes only, so large streams aren't copied whole. An object
        // whose "endobj" lies further on yields an empty body and is skipped.
        const QByteArray body = Body(it.value().left(4096));
        if (!linkObject.match(QString::fromLatin1(body.left(64))).hasMatch())
            continue;
        const qsizetype uriAt = body.indexOf("/URI (");
        const qsizetype actionAt = body.indexOf("/A <<");
        const qsizetype destAt = body.indexOf("/Dest (");
        if ((uriAt < 0 || actionAt < 0) && destAt >= 0) {
            // Qt 6.8 links a place of the page itself through a name tree of
            // its own, its names in UTF-16: the same jump, to our names.
            qsizetype destEnd = 0;
            // The offset 6 is that of the opening parenthesis in "/Dest (". `destEnd` then marks
            // where the rest of the annotation goes on.
            const QString name = TextOf(ReadLiteral(body, destAt + 6, &destEnd));
            // Percent-encoding lets a name with '%', '#' or a space pass through `QUrl` in
            // `ActionFor`, which decodes it again.
            const QByteArray action = ActionFor("#" + QUrl::toPercentEncoding(name));
            // The action takes the place of the /Dest entry, as a link annotation may not carry
            // both.
            if (!action.isEmpty())
                objects.insert(it.key(), body.left(destAt) + "/A " + action + body.mid(destEnd));
            continue;
        }
        if (uriAt < 0 || actionAt < 0)
            continue;
        const QByteArray action = ActionFor(ReadLiteral(body, uriAt + 5));
        if (action.isEmpty())
            continue;
        // The first ">>" after the URI closes the old action dictionary. Everything from "/A <<"
        // through it is replaced, and the rest of the annotation is kept.
        const qsizetype actionEnd = body.indexOf(">>", uriAt);
        objects.insert(it.key(), body.left(actionAt) + "/A " + action + body.mid(actionEnd + 2));
    }

    // The named places, as a name tree of one node (its keys sorted).
    QMap<QByteArray, QByteArray> names;
    // If a name occurs twice, the later place replaces the earlier one.
    for (const PdfPlace& place : places)
        names.insert(place.name.toUtf8(), destination(place.spot));
    QByteArray additions;
    if (!names.isEmpty()) {
        additions += "\n/Names << /Dests << /Names [";
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            additions += "\n" + Literal(it.key()) + " " + it.value();
        additions += "\n] >> >>";
    }

    // The bookmarks: each heading under the nearest one before it of a
    // higher level, all open.
    if (!bookmarks.isEmpty()) {
        const int outline = next++;
        const qsizetype n = bookmarks.size();
        QList<int> parent(n, -1);
        // Heading levels 1, 2, 3, 2 give the parents -1, 0, 1, 0, where -1 means directly under
        // the outline. A skipped level does no harm, since any lower number before it will do.
        for (qsizetype i = 0; i < n; ++i) {
            for (qsizetype j = i - 1; j >= 0; --j) {
                if (bookmarks[j].level < bookmarks[i].level) {
                    parent[i] = int(j);
                    break;
                }
            }
        }
        const int first = next;
        next += int(n);
        // Items are numbered in heading order right after the outline: with the outline at 41,
        // heading 0 is object 42. The parent value -1 leads to the outline itself.
        auto objectOf = [&](qsizetype i) { return i < 0 ? outline : first + int(i); };
        auto ref = [](int number) { return QByteArray::number(number) + " 0 R"; };
        QList<QList<int>> children(n + 1);  // the last one is the outline's
        for (qsizetype i = 0; i < n; ++i)
            children[parent[i] < 0 ? n : parent[i]].append(int(i));
        std::vector<int> count(static_cast<size_t>(n));  // every item below, as all are open
        // Runs backwards because a parent comes before its children, so a count is final when it
        // is added to its parent's. Levels 1, 2, 3, 2 give the counts 3, 1, 0, 0.
        for (qsizetype i = n - 1; i >= 0; --i) {
            if (parent[i] >= 0)
                count[parent[i]] += count[i] + 1;
        }
        auto family = [&](const QList<int>& kids) -> QByteArray {
            if (kids.isEmpty())
                return {};
            return "\n/First " + ref(objectOf(kids.first())) + "\n/Last " + ref(objectOf(kids.last()));
        };
        for (qsizetype i = 0; i < n; ++i) {
            // Previous and next link only items with the same parent, so the position is looked up
            // in that parent's list and not taken from the heading order.
            const QList<int>& siblings = children[parent[i] < 0 ? n : parent[i]];
            const qsizetype at = siblings.indexOf(int(i));
            QByteArray item = "<<\n/Title " + TextString(bookmarks[i].title) + "\n/Parent "
                              + ref(objectOf(parent[i])) + "\n/Dest " + destination(bookmarks[i].spot);
            if (at > 0)
                item += "\n/Prev " + ref(objectOf(siblings[at - 1]));
            if (at + 1 < siblings.size())
                item += "\n/Next " + ref(objectOf(siblings[at + 1]));
            item += family(children[i]);
            // A positive count marks the item as open; a heading with nothing below it gets no
            // count.
            if (count[i] > 0)
                item += "\n/Count " + QByteArray::number(count[i]);
            objects.insert(objectOf(i), item + "\n>>");
        }
        objects.insert(outline, "<<\n/Type /Outlines" + family(children[n]) + "\n/Count "
                                    + QByteArray::number(n) + "\n>>");
        additions += "\n/Outlines " + ref(outline) + "\n/PageMode /UseOutlines";
    }
    if (!names.isEmpty()) {
        // Ours replace the name tree Qt 6.8 writes (a catalog holds one).
        static const QRegularExpression qtNames(QStringLiteral("/Names\\s+\\d+\\s+0\\s+R"));
        // Latin-1 maps each byte to one character and back, so the catalog passes through the
        // string unchanged apart from the removed entry. Without named places the catalog keeps
        // the entry it has.
        catalog = QString::fromLatin1(catalog).remove(qtNames).toLatin1();
    }
    if (!additions.isEmpty()) {
        // Reopens the dictionary by removing its closing ">>", which is put back after the
        // additions.
        catalog.chop(2);
        objects.insert(catalogNumber, catalog.trimmed() + additions + "\n>>");
    }

    // The file again, with the objects changed and added, its table anew.
    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
        pdf.objects.insert(it.key(), QByteArray::number(it.key()) + " 0 obj\n" + it.value() + "\nendobj\n");
    QByteArray out = pdf.header;
    // Has a slot for each number below `next`, with -1 for numbers that have no object. Offsets
    // are taken while writing, since changed objects move all that follow them.
    QList<qsizetype> offsets(next, -1);
    for (auto it = pdf.objects.cbegin(); it != pdf.objects.cend(); ++it) {
        offsets[it.key()] = out.size();
        out += it.value();
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(next) + "\n";
    // Each entry must come to 20 bytes including the space and the newline, because readers find
    // an entry by multiplying. Numbers without an object are written as free.
    for (int i = 0; i < next; ++i) {
        if (offsets[i] < 0)
            out += i == 0 ? "0000000000 65535 f \n" : "0000000000 00000 f \n";
        else
            out += QByteArray::number(offsets[i]).rightJustified(10, '0') + " 00000 n \n";
    }
    // The trailer is built anew: of the old one only the references to the catalog and, where
    // present, the document information are carried over.
    out += "trailer\n<<\n/Size " + QByteArray::number(next) + "\n/Root "
           + QByteArray::number(catalogNumber) + " 0 R";
    if (info.hasMatch())
        out += "\n/Info " + info.captured(1).toLatin1() + " 0 R";
    out += "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    // Opening truncates the file, so this comes last, when the whole new content is in `out`. A
    // short write counts as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
        *error = QStringLiteral("cannot write ") + pdfPath;
        return false;
    }
    return true;
}
