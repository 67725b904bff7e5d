#pragma once
// The announcements a data object makes as its records go. The data layer's
// Delete operations make them, each just before the record is freed and after
// it left its owner's containers, so a listener may compare the pointer and
// read the data object as it will be.

#include "model/Records.h"

#include <QObject>

class CRecordEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A stand goes; its plots were announced before it.
    void standRemoved(TAVRO3_StandStruct* stand);
    void plotRemoved(TAVRO3_PlotStruct* plot);
    void knowledgebaseRemoved(TAVRO3_KnowledgebaseStruct* kb);
    // The whole data object goes (its document replaced it, or a temporary
    // one is dropped); sent before its stands and knowledgebases go.
    void dataReplaced();
};
