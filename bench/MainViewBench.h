#pragma once
// What the benchmarks of the main window share: a paint counter and a
// document of generated stands.

#include "BenchDocument.h"
#include "app/TAVRO3Doc.h"

#include <QEvent>
#include <QObject>

namespace {

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A document of N generated stands, each with the one knowledgebase.
inline void FillDocument(CTAVRO3Doc& doc, int stands)
{
    doc.OnNewDocument();
    Document generated(stands);
    CTAVRO3DataStructs* data = doc.GetData();
    TAVRO3_KnowledgebaseStruct* kb = CTAVRO3DataStructs::NewKnowledgebase(data);
    kb->name = QStringLiteral("Generated");
    for (const auto& s : generated.data->stands) {
        TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data);
        CTAVRO3DataStructs::CopyStand(stand, s.get());
        stand->knowledgebase = kb;
    }
}

}  // namespace
