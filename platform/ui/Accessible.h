#pragma once
// What a screen reader needs of the platform's controls beyond what Qt's own
// interfaces give: check boxes and radio buttons read with their true role
// (a radio of an exclusive group is a radio button, also when it is not
// auto-exclusive) and an assistive press or toggle that clicks them, as the
// program hears a click only; fields named by their labels. The painted tab
// control's page tabs: TabCtrlAccessible.cpp.

#include <QString>

class QAccessibleInterface;
class QObject;
class QWidget;

namespace Access {

// Installs the interfaces' factory (once); the controls that need it call it.
void Install();

// Installs an interface factory with Qt the first time it is given; later
// calls with the same factory do nothing.
void InstallFactoryOnce(QAccessibleInterface* (*factory)(const QString& key, QObject* object));

// A field's name from the text of the label or button that names it: without
// the access-key mark and a closing colon ("&Plot size:" reads "Plot size").
QString NameOfLabel(const QString& text);

// Names field after label (a text or a button such as the check box that
// switches the field) unless the field has a name of its own, and again
// after each LabelTextChanged.
void NameField(QWidget* label, QWidget* field);
// The label's text was set: the field it names takes the new name.
void LabelTextChanged(QWidget* label);

}  // namespace Access
