// Pastes arbitrary text into a grid: no crash, and each cell gets the field
// that a plain reading of the text gives it (lines at line feeds, fields at
// runs of tabs, and of commas when the text holds no tab), except read-only
// cells.

#include "grid/GridCtrl.h"

#include <QApplication>
#include <QMimeData>
#include <QRegularExpression>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRows = 12;
constexpr int kCols = 6;

QString oldText(int row, int col)
{
    return QStringLiteral("old %1,%2").arg(row).arg(col);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_paste";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
    static CGridCtrl* grid = [] {
        auto* g = new CGridCtrl(kRows, kCols, 1);
        g->SetFixedColumnCount(1);
        g->SetEditable(true);
        // Fonts and the like load once here, not inside an input.
        QMimeData warm;
        warm.setText(QStringLiteral("a\tb\n1,2"));
        g->PasteTextToGrid(CCellID(1, 1), &warm);
        QCoreApplication::processEvents();
        return g;
    }();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            grid->SetItemText(r, c, oldText(r, c));
            grid->SetItemState(r, c, r == 3 && c == 2 ? GridState::ReadOnly : 0);
        }

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QMimeData mime;
    mime.setText(text);
    const CCellID start(2, 1);
    if (!grid->PasteTextToGrid(start, &mime))
        std::abort();
    QCoreApplication::processEvents();

    // Cells parted by tabs (a spreadsheet's or a grid's copy) keep their
    // commas; plain text is parted at commas too.
    static const QRegularExpression separators(QStringLiteral("[\t,]"));
    static const QRegularExpression tabs(QStringLiteral("\t"));
    const bool cells = text.contains(u'\t');
    const QStringList lines = text.split(u'\n');
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            QString expected = oldText(r, c);
            const int i = r - start.row;
            const int j = c - start.col;
            if (i >= 0 && j >= 0 && i < lines.size() && !(r == 3 && c == 2)) {
                QString line = lines[i];
                if (line.isEmpty() && i + 1 < lines.size())
                    line = QStringLiteral(" ");
                const QStringList fields = line.split(cells ? tabs : separators, Qt::SkipEmptyParts);
                if (j < fields.size())
                    expected = fields[j].trimmed();
            }
            if (grid->GetItemText(r, c) != expected) {
                std::fprintf(stderr, "cell %d,%d holds another text\n", r, c);
                std::abort();
            }
        }
    return 0;
}
