#pragma once
// What the knowledgebase dialogs share: their rectangle kept in the profile
// section "screen", their help document on F1, a smallest size, the size grip.

#include "platform/ui/Dialog.h"

#include <QSize>
#include <QString>

class CGridCtrlPlus;

class CKbDialogBase : public CDialogEx
{
    Q_OBJECT
public:
    CKbDialogBase(int templateId, const QString& screenEntry, const QString& helpFile,
                  QSize minSize, QWidget* parent);

    bool OnInitDialog() override;
    bool DestroyWindow() override;
    bool OnHelpInfo() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The grid on the control id, made by the layout table.
    CGridCtrlPlus* Grid(int id) const;

    QString m_screenEntry;
    QString m_helpFile;
};

// Registers the grid as the layout tables' "CGridCtrlPlus" class.
void RegisterKbControls();
