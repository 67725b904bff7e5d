#include "views/stand/StandDialogLayout.h"

#include "platform/Profile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WindowPlacement.h"
#include "views/common/ViewControls.h"

#include <QBoxLayout>
#include <QLabel>

QBoxLayout* MakeStandDialogLayout(CDialogEx* dialog, int introId)
{
    auto* top = new QVBoxLayout(dialog);
    top->setContentsMargins(5, 5, 5, 5);
    top->setSpacing(5);
    auto* head = new QHBoxLayout;
    head->setSpacing(5);
    if (QWidget* intro = dialog->GetDlgItem(introId)) {
        if (auto* label = qobject_cast<QLabel*>(intro)) {
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        intro->setMinimumWidth(200);
        intro->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        head->addWidget(intro, 1);
    }
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(5);
    for (int id : {int(IDOK), int(IDCANCEL)})
        if (QWidget* button = dialog->GetDlgItem(id))
            buttons->addWidget(button);
    buttons->addStretch(1);
    head->addLayout(buttons);
    top->addLayout(head);
    return top;
}

void PlaceStandDialog(CDialogEx* dialog, int resourceId, const QString& placementEntry)
{
    const DlgResource* layoutTable = ViewLayout(resourceId);
    PlaceDialog(dialog, layoutTable ? QSize(layoutTable->cx, layoutTable->cy) : QSize(),
                !GetProfileString(QStringLiteral("screen"), placementEntry).isEmpty());
}
