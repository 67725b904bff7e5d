#include "views/kb/KbDialogBase.h"

#include "grid/GridCtrlPlus.h"

CGridCtrlPlus* CKbDialogBase::Grid(int id) const
{
    return qobject_cast<CGridCtrlPlus*>(GetDlgItem(id));
}
