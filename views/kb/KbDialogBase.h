#pragma once
// The knowledgebase dialogs: resizable dialogs of the views with their grids
// found by control id.

#include "views/common/ViewControls.h"

class CGridCtrlPlus;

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

protected:
    // The grid on the control id, made by the layout table.
    CGridCtrlPlus* Grid(int id) const;

    QString m_screenEntry;
};
