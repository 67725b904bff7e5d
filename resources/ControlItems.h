#pragma once
// Controls of the registered classes, for the layout trees.

#include "platform/ui/DialogResource.h"

namespace Res {

constexpr DlgItem GridItem(int id, int style = 0)
{
    return {id, CtlKind::Custom, "", style, "CGridCtrlPlus"};
}
constexpr DlgItem SpinItem(int id, int style = 0)
{
    return {id, CtlKind::Custom, "", style, "CSpinButtonCtrl"};
}
constexpr DlgItem TabsItem(int id, int style = 0)
{
    return {id, CtlKind::Custom, "", style, "CTabCtrlPlus"};
}
constexpr DlgItem SplitterItem(int id, int style = 0)
{
    return {id, CtlKind::Custom, "", style, "CSplitterCtrl"};
}

}  // namespace Res
