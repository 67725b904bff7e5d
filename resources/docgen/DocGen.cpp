// Renders the program's help pages (HTML) to PDF at build time.
// Usage: tavro_docgen <output folder> <page.html>... [-- <output folder> <page.html>...]
// Each page becomes <output folder>/<page name>.pdf on Letter paper with a
// 20 mm margin all round; the text column is the page less the margins.
// Images are read relative to the page's own folder (<img src="images/...">)
// and narrowed to the column; a preformatted line too long for the column is
// set smaller, or wrapped. A page whose image cannot be read fails the run.
// A link to another page of the run points to that page's PDF, relative to
// the PDF that holds the link (a PDF viewer opens no .html beside it), and a
// link to a place ("#name", "Page.html#name") goes to that place: the named
// anchors of the pages become named places of the PDFs, and a link to a
// place that no page of the run has fails the run. The headings of a page
// become the PDF's bookmarks.

#include "PdfPlaces.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The page in pixels of the document's layout (96 to the inch): Letter,
// its margin 20 mm, the text column between the margins.
constexpr double kDpi = 96;
constexpr double kPageWidth = 8.5 * kDpi;
constexpr double kPageHeight = 11 * kDpi;
constexpr double kMargin = 20 / 25.4 * kDpi;
constexpr double kColumnWidth = kPageWidth - 2 * kMargin;
constexpr double kColumnHeight = kPageHeight - 2 * kMargin;
// Smallest size a preformatted line is set at before it is wrapped instead.
constexpr double kSmallestPreSize = 7;

// The room a block leaves its text: the column less its margins and indent.
double BlockRoom(const QTextDocument& doc, const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    double room = kColumnWidth - format.leftMargin() - format.rightMargin()
                  - format.indent() * doc.indentWidth() - std::max(0.0, format.textIndent());
    if (const QTextList* list = block.textList())
        room -= list->format().indent() * doc.indentWidth();
    return room;
}

// Loads every image of the document and narrows the wide ones to the room of
// their block, keeping their shape. Returns the sources that could not be read.
QStringList FitImages(QTextDocument& doc)
{
    QStringList missing;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QVariant resource =
                doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
            QImage image;
            if (resource.canConvert<QImage>())
                image = resource.value<QImage>();
            if (image.isNull() && resource.canConvert<QByteArray>())
                image.loadFromData(resource.toByteArray());
            if (image.isNull()) {
                missing.append(format.name());
                continue;
            }
            const double room = BlockRoom(doc, block);
            const double width = format.width() > 0 ? format.width() : image.width();
            if (width <= room)
                continue;
            const double height = format.height() > 0 ? format.height()
                                                       : width * image.height() / image.width();
            format.setWidth(room);
            format.setHeight(room * height / width);
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    return missing;
}

// The PDF each page of the run becomes, by the page's file name.
using PdfOfPage = QHash<QString, QString>;

// Points the document's links to pages of the run at their PDFs, relative
// to the folder of the PDF being written, keeping the place after '#'.
void LinkPdfs(QTextDocument& doc, const PdfOfPage& pdfs, const QDir& from)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor())
                continue;
            const QUrl href(format.anchorHref());
            if (!href.isRelative() || href.path().isEmpty())
                continue;
            const auto pdf = pdfs.constFind(QFileInfo(href.path()).fileName());
            if (pdf == pdfs.constEnd())
                continue;
            QUrl link;
            link.setPath(from.relativeFilePath(*pdf));
            if (href.hasFragment())
                link.setFragment(href.fragment());
            format.setAnchorHref(link.toString(QUrl::FullyEncoded));
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

// Sets a preformatted text (its lines are blocks in a row) whose longest line
// is wider than its room smaller, all its lines alike, down to
// kSmallestPreSize; one that would need smaller type wraps. The document is
// laid out to the column.
void FitPreformatted(QTextDocument& doc)
{
    doc.documentLayout()->documentSize();
    // An empty line inside the text may come without the format of its lines.
    auto preformatted = [](const QTextBlock& block) {
        const QTextBlock after = block.next();
        return block.isValid() && block.layout()
               && (block.blockFormat().nonBreakableLines()
                   || (block.text().isEmpty() && after.isValid()
                       && after.blockFormat().nonBreakableLines()));
    };
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (!block.blockFormat().nonBreakableLines() || !block.layout())
            continue;
        const QTextBlock first = block;
        double widest = 0;
        double room = kColumnWidth;
        for (;; block = block.next()) {
            for (int i = 0; i < block.layout()->lineCount(); ++i)
                widest = std::max(widest, block.layout()->lineAt(i).naturalTextWidth());
            room = std::min(room, BlockRoom(doc, block));
            if (!preformatted(block.next()))
                break;
        }
        if (widest <= room)
            continue;
        double size = first.charFormat().fontPointSize();
        if (size <= 0)
            size = doc.defaultFont().pointSizeF();
        const double smaller = std::floor(size * room / widest * 4) / 4;
        QTextCursor cursor(first);
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        if (smaller >= kSmallestPreSize) {
            QTextCharFormat format;
            format.setFontPointSize(smaller);
            cursor.mergeCharFormat(format);
        } else {
            QTextBlockFormat format;
            format.setNonBreakableLines(false);
            cursor.mergeBlockFormat(format);
        }
    }
}

// Where a position of the laid-out document is in the PDF: its page and the
// height above the page's bottom in points, a little above the line.
PdfSpot SpotOf(double y)
{
    const int page = std::max(0, int(y / kColumnHeight));
    const double onPage = kMargin + y - page * kColumnHeight;
    return {page, std::min(kPageHeight, kPageHeight - onPage + 6) * 72 / kDpi};
}

// The top of the line that holds a position of a block.
double LineTop(const QTextDocument& doc, const QTextBlock& block, int position)
{
    const double top = doc.documentLayout()->blockBoundingRect(block).top();
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    return line.isValid() ? top + line.y() : top;
}

// The named anchors of the laid-out document (<a name="...">).
QList<PdfPlace> Places(const QTextDocument& doc)
{
    QList<PdfPlace> places;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            for (const QString& name : fragment.charFormat().anchorNames())
                places.append({name, SpotOf(LineTop(doc, block, fragment.position()))});
        }
    }
    return places;
}

// The headings of the laid-out document, in order.
QList<PdfBookmark> Bookmarks(const QTextDocument& doc)
{
    QList<PdfBookmark> bookmarks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        const QString title = block.text().simplified();
        if (level > 0 && !title.isEmpty())
            bookmarks.append({level, title, SpotOf(LineTop(doc, block, block.position()))});
    }
    return bookmarks;
}

// The places the document's links go to: "#name" in the page itself (file
// empty) or "Page.html#name", by the page's file name.
QList<QPair<QString, QString>> PlaceLinks(const QTextDocument& doc)
{
    QList<QPair<QString, QString>> links;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QUrl href(format.anchorHref());
            if (format.isAnchor() && href.isRelative() && href.hasFragment())
                links.append({QFileInfo(href.path()).fileName(), href.fragment()});
        }
    }
    return links;
}

// Writes the laid-out document page by page, each page's number below its
// column on the right.
void Print(QTextDocument& doc, QPdfWriter& writer)
{
    QPainter painter(&writer);
    painter.scale(writer.resolution() / kDpi, writer.resolution() / kDpi);
    QFont pageNumberFont = doc.defaultFont();
    pageNumberFont.setPixelSize(9 * kDpi / 72);  // 9 points
    const int pages = doc.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.save();
        painter.translate(kMargin, kMargin - page * kColumnHeight);
        // The clip ends just short of the next page, whose first line it
        // would touch.
        doc.drawContents(&painter,
                         QRectF(0, page * kColumnHeight, kColumnWidth, kColumnHeight - 0.01));
        painter.restore();
        painter.setFont(pageNumberFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(kMargin, kPageHeight - kMargin + 8, kColumnWidth, kMargin / 2),
                         Qt::AlignRight | Qt::AlignTop, QString::number(page + 1));
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Groups of an output folder and its pages, "--" between groups.
    QList<QPair<QDir, QStringList>> groups;
    bool folderNext = true;
    for (const QString& arg : QGuiApplication::arguments().mid(1)) {
        if (arg == QLatin1String("--")) {
            folderNext = true;
        } else if (folderNext) {
            groups.append({QDir(QDir(arg).absolutePath()), {}});
            folderNext = false;
        } else {
            groups.last().second.append(arg);
        }
    }
    if (groups.isEmpty() || std::any_of(groups.cbegin(), groups.cend(),
                                        [](const auto& g) { return g.second.isEmpty(); })) {
        std::fprintf(stderr, "usage: tavro_docgen <output folder> <page.html>... "
                             "[-- <output folder> <page.html>...]\n");
        return 2;
    }
    PdfOfPage pdfs;
    QList<QPair<QDir, QString>> pages;
    for (const auto& [out, names] : groups) {
        if (!QDir().mkpath(out.path())) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(out.path()));
            return 1;
        }
        for (const QString& page : names) {
            pdfs.insert(QFileInfo(page).fileName(),
                        out.filePath(QFileInfo(page).completeBaseName() + QStringLiteral(".pdf")));
            pages.append({out, page});
        }
    }
    // Each page's named anchors, by its file name, and the places its links go to.
    QHash<QString, QStringList> anchorsOf;
    QList<QPair<QString, QList<QPair<QString, QString>>>> placeLinks;
    for (const auto& [out, page] : pages) {
        QFile in(page);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(page));
            return 1;
        }
        const QString name = QFileInfo(page).completeBaseName();
        QTextDocument doc;
        doc.setDefaultStyleSheet(QStringLiteral(
            "h1 { color: #2e5d32; } h2 { color: #2e5d32; } body { font-size: 11pt; }"));
        // Relative image paths resolve against the page's own file.
        doc.setMetaInformation(QTextDocument::DocumentUrl,
                               QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()).toString());
        doc.setHtml(QString::fromUtf8(in.readAll()));
        doc.setMetaInformation(QTextDocument::DocumentTitle, name);
        placeLinks.append({page, PlaceLinks(doc)});
        LinkPdfs(doc, pdfs, out);
        const QStringList missing = FitImages(doc);
        if (!missing.isEmpty()) {
            std::fprintf(stderr, "%s: cannot read the image %s\n", qPrintable(page),
                         qPrintable(missing.join(QStringLiteral(", "))));
            return 1;
        }
        // Laid out in pages of the column, the text flush with its edges.
        doc.setDocumentMargin(0);
        doc.setPageSize(QSizeF(kColumnWidth, kColumnHeight));
        FitPreformatted(doc);
        const QString target = out.filePath(name + QStringLiteral(".pdf"));
        {
            QPdfWriter writer(target);
            writer.setTitle(name);
            writer.setCreator(QStringLiteral("TAVRO-3"));
            writer.setPageSize(QPageSize(QPageSize::Letter));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            Print(doc, writer);
        }
        if (!QFileInfo(target).isFile()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            return 1;
        }
        const QList<PdfPlace> places = Places(doc);
        QStringList& anchors = anchorsOf[QFileInfo(page).fileName()];
        for (const PdfPlace& place : places)
            anchors.append(place.name);
        QString error;
        if (!AddPdfPlaces(target, places, Bookmarks(doc), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    // A link to a place of a page of the run that the page does not have.
    int broken = 0;
    for (const auto& [page, links] : placeLinks) {
        for (const auto& [file, place] : links) {
            const QString target = file.isEmpty() ? QFileInfo(page).fileName() : file;
            const auto anchors = anchorsOf.constFind(target);
            if (anchors != anchorsOf.constEnd() && !anchors->contains(place)) {
                std::fprintf(stderr, "%s: the link to %s#%s goes to no place of that page\n",
                             qPrintable(page), qPrintable(target), qPrintable(place));
                ++broken;
            }
        }
    }
    if (broken > 0)
        return 1;
    return 0;
}
