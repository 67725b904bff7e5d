#include "views/modelrun/ModelRunControls.h"

#include "grid/GridImageList.h"
#include "model/DataStructs.h"
#include "resources/Resources.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <algorithm>

QString NoKnowledgebaseMessage()
{
    return QStringLiteral(
        "You have not selected a knowledgebase to use for this stand.  \n\n"
        "Go to the 'Assign Stands/Knowledgebases' tab \nto match a knowledgebase to this stand.");
}

std::unique_ptr<CGridImageList> MakeCheckImages()
{
    auto list = std::make_unique<CGridImageList>(QSize(12, 12));
    list->Add(Res::CheckImage(0));
    list->Add(Res::CheckImage(1));
    return list;
}

TAVRO3_StandStruct* StandInData(const CTAVRO3DataStructs* data, const TAVRO3_StandStruct* stand)
{
    if (!data || !stand)
        return nullptr;
    for (const auto& s : data->stands)
        if (s.get() == stand)
            return s.get();
    return nullptr;
}

TAVRO3_KnowledgebaseStruct* KnowledgebaseInData(const CTAVRO3DataStructs* data,
                                                const TAVRO3_KnowledgebaseStruct* kb)
{
    if (!data || !kb)
        return nullptr;
    for (const auto& k : data->knowledgebases)
        if (k.get() == kb)
            return k.get();
    return nullptr;
}

void SetWindowLayout(QWidget* window, QLayout* layout, QSize least)
{
    window->setLayout(layout);
    const QSize needed = layout->totalMinimumSize();
    const int width = std::max(least.width(), needed.width());
    int height = std::max(least.height(), needed.height());
    if (layout->hasHeightForWidth())
        height = std::max(height, layout->totalMinimumHeightForWidth(width));
    window->setMinimumSize(width, height);
}

void PlaceAtFirstSize(QWidget* dialog)
{
    const QWidget* over = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QScreen* screen = over ? over->screen() : dialog->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    QSize size = dialog->sizeHint().expandedTo(dialog->minimumSize());
    if (QLayout* layout = dialog->layout(); layout && layout->hasHeightForWidth())
        size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    if (area.isValid())
        size = size.boundedTo(area.size());
    QRect rect(QPoint(), size);
    rect.moveCenter(over ? over->frameGeometry().center() : area.center());
    if (area.isValid()) {
        rect.moveLeft(std::clamp(rect.left(), area.left(),
                                 std::max(area.left(), area.right() + 1 - rect.width())));
        rect.moveTop(std::clamp(rect.top(), area.top(),
                                std::max(area.top(), area.bottom() + 1 - rect.height())));
    }
    dialog->resize(rect.size());
    dialog->move(rect.topLeft());
}
