#include "views/stand/StandDialogLayout.h"

#include "platform/Profile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WindowPlacement.h"

#include <QLayout>

void PlaceStandDialog(CDialogEx* dialog, const QString& placementEntry)
{
    if (!dialog)
        return;
    // Wrapped texts are at their tallest at the narrowest width: the
    // minimum height is what the layout needs there.
    if (QLayout* layout = dialog->layout()) {
        layout->activate();
        QSize minimum = dialog->minimumSize().expandedTo(layout->totalMinimumSize());
        if (layout->hasHeightForWidth())
            minimum.setHeight(std::max(minimum.height(), layout->totalHeightForWidth(minimum.width())));
        dialog->setMinimumSize(minimum);
    }
    PlaceDialog(dialog, QSize(), !GetProfileString(QStringLiteral("screen"), placementEntry).isEmpty());
}
