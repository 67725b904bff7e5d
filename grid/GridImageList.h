#pragma once
// A list of equally sized images that grid cells show by index.

#include <QPixmap>
#include <QSize>
#include <vector>

class QPainter;
class QPoint;

class CGridImageList
{
public:
    CGridImageList() = default;
    explicit CGridImageList(QSize imageSize) : m_size(imageSize) {}

    // Appends an image (scaled to the list's size when it differs); its index.
    int Add(const QPixmap& image);
    int GetImageCount() const { return int(m_images.size()); }
    QSize GetImageSize() const { return m_size; }
    // The size of image index; false when there is no such image.
    bool GetImageInfo(int index, QSize* size) const;
    bool Draw(QPainter* painter, int index, QPoint at) const;

private:
    QSize m_size;
    std::vector<QPixmap> m_images;
};
