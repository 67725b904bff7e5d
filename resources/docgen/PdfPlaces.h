#pragma once
// Named places, bookmarks and links to places for a PDF that QPdfWriter wrote.
// QPdfWriter writes every link as a URI action and knows no named places nor
// an outline; these are added as the file is written again.

#include <QList>
#include <QString>

// A spot on a page: the page (from 0) and the height of its top edge above the
// page's bottom, in points.
struct PdfSpot
{
    int page = 0;
    double top = 0;
};

// A named place that links can go to ("Glossary.pdf#logistic").
struct PdfPlace
{
    QString name;
    PdfSpot spot;
};

// A bookmark: a heading of the page, level 1 for <h1>.
struct PdfBookmark
{
    int level = 1;
    QString title;
    PdfSpot spot;
};

// Adds the places and bookmarks to the PDF, and turns its links "#name" into
// links to that place in the same PDF and "other.pdf#name" (a relative path)
// into links to the place in that PDF. Other links stay as written. Returns
// false, with the reason, when the file is not laid out as QPdfWriter writes.
bool AddPdfPlaces(const QString& pdfPath, const QList<PdfPlace>& places,
                  const QList<PdfBookmark>& bookmarks, QString* error);
