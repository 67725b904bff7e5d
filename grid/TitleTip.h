#pragma once
// A small window over a cell that shows the cell's whole text when it does
// not fit.

#include <QFont>
#include <QRect>
#include <QWidget>

class CTitleTip : public QWidget
{
    Q_OBJECT

public:
    explicit CTitleTip(QWidget* grid);

    // titleRect and hoverRect in the grid's viewport coordinates. Shows the
    // tip only when the text (with a blank either side) is wider than
    // titleRect, when no tip is shown and some window has the keyboard focus.
    void Show(const QRect& titleRect, const QString& text, const QRect& hoverRect, const QFont* font);
    void Hide();
    QRect HoverRect() const { return m_rectHover; }
    QString Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QWidget* m_pParentWnd;
    QRect m_rectHover;
    QString m_text;
    QFont m_font;
};
