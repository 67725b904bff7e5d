// Renders the program's help pages (HTML) to PDF at build time.
// Usage: tavro_docgen <output folder> <page.html>... [-- <output folder> <page.html>...]
// Each page becomes <output folder>/<page name>.pdf. Images are read relative
// to the page's own folder (<img src="images/...">) and scaled down to the
// text width; a page whose image cannot be read fails the run. A link to
// another page of the run points to that page's PDF, relative to the PDF
// that holds the link (a PDF viewer opens no .html beside it); the part
// after '#' goes, as the PDFs have no named places.

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>

namespace {

// Widest image in pixels of the document's layout: the Letter page less its
// margins at the 96 dots per inch the document is laid out at.
constexpr double kMaxImageWidth = 640;

// Loads every image of the document and narrows the wide ones to the text
// width, keeping their shape. Returns the sources that could not be read.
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
            if (image.width() <= kMaxImageWidth || format.width() > 0)
                continue;
            format.setWidth(kMaxImageWidth);
            format.setHeight(kMaxImageWidth * image.height() / image.width());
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
// to the folder of the PDF being written.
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
            format.setAnchorHref(link.toString(QUrl::FullyEncoded));
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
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
        LinkPdfs(doc, pdfs, out);
        const QStringList missing = FitImages(doc);
        if (!missing.isEmpty()) {
            std::fprintf(stderr, "%s: cannot read the image %s\n", qPrintable(page),
                         qPrintable(missing.join(QStringLiteral(", "))));
            return 1;
        }
        const QString target = out.filePath(name + QStringLiteral(".pdf"));
        QPdfWriter writer(target);
        writer.setTitle(name);
        writer.setCreator(QStringLiteral("TAVRO-3"));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        doc.print(&writer);
        if (!QFileInfo(target).isFile()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
