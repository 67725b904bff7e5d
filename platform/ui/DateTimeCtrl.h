#pragma once
// The date field of dialogs and forms: a date picker shown month/day/year
// that takes a date typed as people type one. Digits and separators typed
// over it make a text read whole when the typing ends (Enter, Tab, leaving
// the field, a key that moves or steps): "05/21/2024", "5/21/2024" and
// "05212024" each read as May 21, 2024. A text that is no date is refused
// (refused() gives the reason) and the field keeps its date; the date
// changes only when a typed text is taken. The arrow keys still step and
// move between the month, day and year, and Tab and Shift+Tab leave it as
// they leave every field.

#include <QDateEdit>

class CDateTimeCtrl : public QDateEdit
{
    Q_OBJECT

public:
    explicit CDateTimeCtrl(QWidget* parent = nullptr);

    // Whether a typed text waits to be read.
    bool IsTyping() const { return m_typing; }

signals:
    // A typed or pasted text was no date: the reason ("'02/30/2024' is not a
    // date: February 2024 has 29 days"). The date is as it was.
    void refused(const QString& reason);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    // Starts or goes on with a typed text with the character.
    void Type(QChar c);
    // Shows the typed text in the field (it is no date yet).
    void ShowTyped();
    // Reads the typed text: the date it names, or the refusal; false when
    // it was refused. Either way the field shows its date again.
    bool TakeTyped();
    // Reads text as the date of the field; false (and refused()) when it is none.
    bool TakeText(const QString& text);

    bool m_typing = false;
    QString m_typed;
};
