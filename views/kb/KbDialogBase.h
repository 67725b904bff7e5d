#pragma once
// The knowledgebase dialogs: resizable dialogs of the views with their grids
// found by control id.

#include "views/common/ViewControls.h"

class CGridCtrlPlus;
class QComboBox;

class CKbDialogBase : public CResizableDialog
{
    Q_OBJECT
public:
    CKbDialogBase(int templateId, const QString& screenEntry, const QString& helpFile,
                  QSize minSize, QWidget* parent)
        : CResizableDialog(templateId, screenEntry, helpFile, minSize, parent),
          m_screenEntry(screenEntry)
    {
        SetOpensCentred();
    }

    // The up-downs stand as high as the field beside them, as narrow as
    // their arrows; the dialog is never made smaller than its controls need.
    bool OnInitDialog() override;

protected:
    // The grid on the control id, made by the layout table.
    CGridCtrlPlus* Grid(int id) const;
    // A combo box at least as wide as its current text needs (its own
    // minimum is reckoned while it is still empty).
    static void KeepCurrentTextWhole(QComboBox* combo);

    QString m_screenEntry;
};
