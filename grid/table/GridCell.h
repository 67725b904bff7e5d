#pragma once
// One cell of a grid.

#include "grid/table/TableTypes.h"

#include <QFont>
#include <QString>
#include <memory>

class CGridCell
{
public:
    // Ordered so that no padding is left between the fields.
    quint32 state = 0;
    quint32 format = 0;
    QString text;
    int image = -1;
    COLORREF bkColor = CLR_DEFAULT;
    COLORREF fgColor = CLR_DEFAULT;
    bool hasValue = false;  // the numeric grid keeps value beside the text
    // Set while the cell is in use in its grid's store; a copy does not take it.
    bool made = false;
    quintptr param = 0;
    // The cell's own font; none while it follows the grid's font (changing
    // the grid's font gives every cell the new font).
    std::unique_ptr<QFont> font;
    double value = 0.0;

    CGridCell() = default;
    CGridCell(const CGridCell& other) { *this = other; }
    CGridCell(CGridCell&&) noexcept = default;
    CGridCell& operator=(CGridCell&&) noexcept = default;
    CGridCell& operator=(const CGridCell& other)
    {
        if (this == &other)
            return *this;
        state = other.state;
        format = other.format;
        text = other.text;
        image = other.image;
        bkColor = other.bkColor;
        fgColor = other.fgColor;
        param = other.param;
        font = other.font ? std::make_unique<QFont>(*other.font) : nullptr;
        value = other.value;
        hasValue = other.hasValue;
        return *this;
    }
};
static_assert(sizeof(CGridCell) <= 72, "a new field of the cell should fill padding");
