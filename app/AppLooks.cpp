/*
 * Turns a look command id into a Qt style and a palette and installs both on the application.
 * lookFor picks a row of kLooks, paletteFor derives the colours from it, and a dark row also gets
 * its style wrapped in DarkLookStyle. The last Office 2007 id asked for is kept in g_office2007,
 * so the result for an id without a row depends on earlier calls.
 */
#include "app/AppLooks.h"

#include "resources/Resources.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

struct Look
{
    int id;
    const char* style;
    const char* window;  // window and button colour
    bool dark;
};

// The order of the rows matters in one place: lookFor falls back to the first. The ids are
// searched for, not used as an index.
const Look kLooks[] = {
    {Res::ID_VIEW_APPLOOK_WIN_2000, "Windows", "#d4d0c8", false},
    {Res::ID_VIEW_APPLOOK_OFF_XP, "Fusion", "#f0eee9", false},
    {Res::ID_VIEW_APPLOOK_WIN_XP, "Fusion", "#ece9d8", false},
    {Res::ID_VIEW_APPLOOK_OFF_2003, "Fusion", "#dbe6f6", false},
    {Res::ID_VIEW_APPLOOK_VS_2005, "Fusion", "#ebeae2", false},
    {Res::ID_VIEW_APPLOOK_VS_2008, "Fusion", "#e9ecf5", false},
    {Res::ID_VIEW_APPLOOK_OFF_2007_BLUE, "Fusion", "#c5d8ef", false},
    {Res::ID_VIEW_APPLOOK_OFF_2007_BLACK, "Fusion", "#3c3f44", true},
    {Res::ID_VIEW_APPLOOK_OFF_2007_SILVER, "Fusion", "#dde1e7", false},
    {Res::ID_VIEW_APPLOOK_OFF_2007_AQUA, "Fusion", "#cbdfe2", false},
    {Res::ID_VIEW_APPLOOK_WINDOWS_7, "Fusion", "#f0f0f0", false},
};

// The Office 2007 style in use, for ids without a look of their own.
int g_office2007 = Res::ID_VIEW_APPLOOK_OFF_2007_BLUE;

// Returns a reference into kLooks, so it stays valid for the whole run. Not a pure lookup: an id
// in the Office 2007 range is remembered before the search. After silver, an id without a row
// gives silver; with no such call before, it gives blue.
const Look& lookFor(int id)
{
    if (id >= Res::ID_VIEW_APPLOOK_OFF_2007_BLUE && id <= Res::ID_VIEW_APPLOOK_OFF_2007_AQUA)
        g_office2007 = id;
    for (const Look& l : kLooks)
        if (l.id == id)
            return l;
    for (const Look& l : kLooks)
        if (l.id == g_office2007)
            return l;
    // Reached only if the remembered Office 2007 id has no row in kLooks.
    return kLooks[0];
}

QPalette paletteFor(const Look& look)
{
    const QColor window(QString::fromLatin1(look.window));
    // QPalette works out the other roles from the button and window colours, which is enough for
    // the light looks.
    if (!look.dark)
        return QPalette(window, window);
    QPalette p(window, window);
    // setColor without a group sets the role for the active, inactive and disabled groups alike.
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Base, QColor(0x2b, 0x2d, 0x31));
    p.setColor(QPalette::AlternateBase, QColor(0x34, 0x37, 0x3b));
    p.setColor(QPalette::Highlight, QColor(0x4a, 0x7b, 0xbf));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// A dark look's check boxes and radio buttons: the style outlines them a
// shade darker than the window, which is the lists' own colour there, so an
// empty box or circle would not be seen. They get a light frame of their own.
class DarkLookStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // The base style draws first, so the frame below lies on top of its box or circle, and
        // other elements pass through unchanged.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const bool box = element == PE_IndicatorCheckBox;
        if ((!box && element != PE_IndicatorRadioButton) || !option || !painter)
            return;
        painter->save();
        painter->setBrush(Qt::NoBrush);
        QColor frame = option->palette.color(QPalette::Text);
        if (!(option->state & State_Enabled))
            frame = option->palette.color(QPalette::Disabled, QPalette::Text);
        frame.setAlphaF(0.7f);
        if (box) {
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(frame);
            // A one pixel pen draws one pixel beyond the rectangle's width and height. For a 13 by
            // 13 indicator a 12 by 12 rectangle covers exactly the 13 pixels.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        } else {
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(QPen(frame, 1.2));
            // Drawn one pixel inside, so that half of the 1.2 pen, 0.6, still fits in the
            // indicator's rectangle.
            painter->drawEllipse(QRectF(option->rect).adjusted(1, 1, -1, -1));
        }
        painter->restore();
    }
};

}  // namespace

void ApplyApplicationLook(int id)
{
    const Look& look = lookFor(id);
    // The factory returns null for a style it does not know; the style in use then stays and only
    // the palette changes.
    if (QStyle* style = QStyleFactory::create(QString::fromLatin1(look.style))) {
        // The proxy takes ownership of the style it wraps, and setStyle takes ownership of what it
        // is given, so nothing is deleted here.
        if (look.dark)
            style = new DarkLookStyle(style);
        QApplication::setStyle(style);
    }
    QApplication::setPalette(paletteFor(look));
}

const char* ApplicationLookWindowColor(int id)
{
    // Goes through lookFor, so asking for an Office 2007 colour also changes the fallback for
    // later calls.
    return lookFor(id).window;
}
