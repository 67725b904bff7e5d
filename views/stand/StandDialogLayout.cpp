#include "views/stand/StandDialogLayout.h"

#include "platform/Profile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WindowPlacement.h"

void PlaceStandDialog(CDialogEx* dialog, const QString& placementEntry)
{
    PlaceDialog(dialog, QSize(), !GetProfileString(QStringLiteral("screen"), placementEntry).isEmpty());
}
