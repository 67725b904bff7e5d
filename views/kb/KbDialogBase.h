#pragma once
// The knowledgebase dialogs: resizable dialogs of the views laid out by their
// layouts' trees, with their grids found by control id.

#include "views/common/ViewControls.h"

#include <functional>

class CGridCtrlPlus;
class QComboBox;

class CKbDialogBase : public CResizableDialog
{
    Q_OBJECT
public:
    // The layout keeps the dialog as large as its controls need at least.
    CKbDialogBase(int templateId, const QString& screenEntry, const QString& helpFile, QWidget* parent)
        : CResizableDialog(templateId, screenEntry, helpFile, QSize(0, 0), parent),
          m_screenEntry(screenEntry)
    {
    }

    // The up-downs stand as high as the field beside them, as narrow as
    // their arrows.
    bool OnInitDialog() override;

protected:
    // The grid on the control id, made by the layout table.
    CGridCtrlPlus* Grid(int id) const;
    // A combo box at least as wide as its current text needs (its own
    // minimum is reckoned while it is still empty).
    static void KeepCurrentTextWhole(QComboBox* combo);

    QString m_screenEntry;
};

