// Renders the program's help pages (HTML) to PDF at build time.
// Usage: tavro_docgen <output folder> <page.html>...
// Each page becomes <output folder>/<page name>.pdf.

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: tavro_docgen <output folder> <page.html>...\n");
        return 2;
    }
    const QDir out(args[1]);
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    for (const QString& page : args.mid(2)) {
        QFile in(page);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(page));
            return 1;
        }
        const QString name = QFileInfo(page).completeBaseName();
        QTextDocument doc;
        doc.setDefaultStyleSheet(QStringLiteral(
            "h1 { color: #2e5d32; } h2 { color: #2e5d32; } body { font-size: 11pt; }"));
        doc.setHtml(QString::fromUtf8(in.readAll()));
        doc.setMetaInformation(QTextDocument::DocumentTitle, name);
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
