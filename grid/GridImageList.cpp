/*
 * Keeps a row of pixmaps, brings each to one shared size as it is added, and paints one by its
 * index.
 */
#include "grid/GridImageList.h"

#include <QPainter>

int CGridImageList::Add(const QPixmap& image)
{
    // The first image sets the size of a list made without one; later images are stretched to it,
    // whatever their proportions.
    if (m_size.isEmpty())
        m_size = image.size();
    m_images.push_back(image.size() == m_size ? image
                                              : image.scaled(m_size, Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation));
    return GetImageCount() - 1;
}

bool CGridImageList::GetImageInfo(int index, QSize* size) const
{
    if (index < 0 || index >= GetImageCount())
        return false;
    if (size)
        *size = m_size;
    return true;
}

bool CGridImageList::Draw(QPainter* painter, int index, QPoint at) const
{
    if (!painter || index < 0 || index >= GetImageCount())
        return false;
    painter->drawPixmap(at, m_images[size_t(index)]);
    return true;
}
