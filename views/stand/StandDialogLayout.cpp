#include "views/stand/StandDialogLayout.h"

#include "platform/Profile.h"
#include "platform/ui/Dialog.h"
#include "views/common/ViewControls.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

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
    QSize size = dialog->size();
    if (QLayout* layout = dialog->layout()) {
        layout->activate();
        dialog->setMinimumSize(dialog->minimumSize().expandedTo(layout->totalMinimumSize()));
        size = size.expandedTo(dialog->sizeHint());
    }
    size = size.expandedTo(dialog->minimumSize());
    const bool stored = !GetProfileString(QStringLiteral("screen"), placementEntry).isEmpty();
    if (const DlgResource* layoutTable = ViewLayout(resourceId); layoutTable && !stored)
        size = size.expandedTo(QSize(layoutTable->cx, layoutTable->cy));
    dialog->resize(size);
    if (stored)
        return;
    QRect area;
    if (QWidget* parent = dialog->parentWidget())
        area = parent->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isValid())
        return;
    QRect r(QPoint(), dialog->size());
    r.moveCenter(area.center());
    // Within the work area of the screen it is centred on.
    if (const QScreen* screen = QGuiApplication::screenAt(area.center())) {
        const QRect work = screen->availableGeometry();
        if (r.right() > work.right())
            r.moveRight(work.right());
        if (r.bottom() > work.bottom())
            r.moveBottom(work.bottom());
        if (r.left() < work.left())
            r.moveLeft(work.left());
        if (r.top() < work.top())
            r.moveTop(work.top());
    }
    dialog->move(r.topLeft());
}
