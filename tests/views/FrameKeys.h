#pragma once
// The main frame's accelerators as shortcuts of the window around a view or
// dialog: in the program a key that no control claims first goes to them.

#include "platform/ui/MenuResource.h"
#include "resources/Resources.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QWidget>

class FrameKeys
{
public:
    explicit FrameKeys(QWidget* window)
    {
        for (const Accelerator& key : Res::MainAccelerators()) {
            auto* action = new QAction(window);
            action->setShortcut(QKeySequence(QString::fromUtf8(key.keys), QKeySequence::PortableText));
            QObject::connect(action, &QAction::triggered, action,
                             [this, id = key.id] { commands << id; });
            window->addAction(action);
            m_actions << action;
        }
    }
    ~FrameKeys() { qDeleteAll(m_actions); }
    FrameKeys(const FrameKeys&) = delete;
    FrameKeys& operator=(const FrameKeys&) = delete;

    // The command ids the keys reached, in order.
    QList<int> commands;

private:
    QList<QAction*> m_actions;
};
