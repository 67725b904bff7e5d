#pragma once
// What the model-run view and its dialogs share: controls by id, the check
// images of the grids, and the membership checks made before a pointer that
// a grid cell or list entry carries is read.

#include "platform/ui/Notify.h"

#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>

class CGridImageList;
class QComboBox;
class CTAVRO3DataStructs;
struct TAVRO3_StandStruct;
struct TAVRO3_KnowledgebaseStruct;

// The control with the id when it is a T, else null.
template <class T>
T* Control(const QWidget* owner, int id)
{
    return qobject_cast<T*>(FindControl(const_cast<QWidget*>(owner), id));
}

// What the results tab and the export dialog show for a stand without knowledgebase.
QString NoKnowledgebaseMessage();

// The two 12-pixel check images: 0 a check mark, 1 a hollow one.
std::unique_ptr<CGridImageList> MakeCheckImages();

// The stand while it is one of data's stands, else null.
TAVRO3_StandStruct* StandInData(const CTAVRO3DataStructs* data, const TAVRO3_StandStruct* stand);
// The knowledgebase while it is one of data's knowledgebases, else null.
TAVRO3_KnowledgebaseStruct* KnowledgebaseInData(const CTAVRO3DataStructs* data,
                                                const TAVRO3_KnowledgebaseStruct* kb);

// A dialog's combo filled after its layout was made: it is never narrower
// than its widest item.
void KeepItemsWidth(QComboBox* combo);
