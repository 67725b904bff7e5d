/*
 * Turns constant tables into a frame's menus, toolbar buttons and shortcuts. The builders get
 * their actions by command id from the frame's CommandAction and set text, icon or keys on them.
 * Menu tables are flat, so nesting comes from the order of Popup and End entries. FindSubMenu
 * searches the menus built under a bar.
 */
#include "platform/ui/MenuResource.h"

#include "platform/ui/FrameWnd.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace {

const int kRecentSlots = 16;

void addItem(CFrameWnd* frame, QMenu* menu, const MenuItem& item)
{
    const QString text = QString::fromUtf8(item.text);
    if (item.id == ID::FILE_MRU_FILE1) {
        // The slots take consecutive ids from item.id to item.id + 15; only the first starts
        // visible, with the table's text.
        for (int i = 0; i < kRecentSlots; ++i) {
            QAction* a = frame->CommandAction(item.id + i);
            a->setText(i == 0 ? text : QString());
            a->setVisible(i == 0);
            menu->addAction(a);
        }
        return;
    }
    QAction* a = frame->CommandAction(item.id);
    a->setText(text);
    // A tooltip shows the item's name without its mnemonic and key.
    if (const qsizetype tab = text.indexOf(u'\t'); tab >= 0)
        a->setToolTip(text.left(tab).remove(u'&').remove(QStringLiteral("...")));
    menu->addAction(a);
}

}  // namespace

void BuildMenuBar(CFrameWnd* frame, QMenuBar* bar, const MenuItem* items, int count)
{
    // Open popups, innermost last: Popup, Item, Popup, Item, End, End gives depths 1, 1, 2, 2, 1,
    // 0. Items and separators at depth 0 are skipped.
    QList<QMenu*> stack;
    for (int i = 0; i < count; ++i) {
        const MenuItem& item = items[i];
        switch (item.kind) {
        case MenuKind::Popup: {
            const QString title = QString::fromUtf8(item.text);
            QMenu* menu = stack.isEmpty() ? bar->addMenu(title) : stack.last()->addMenu(title);
            // Command states are refreshed just before the menu shows; with frame as context, the
            // connection ends with it.
            QObject::connect(menu, &QMenu::aboutToShow, frame, [frame] { frame->UpdateCommandUI(); });
            stack.append(menu);
            break;
        }
        case MenuKind::End:
            if (!stack.isEmpty())
                stack.removeLast();
            break;
        case MenuKind::Separator:
            if (!stack.isEmpty())
                stack.last()->addSeparator();
            break;
        case MenuKind::Item:
            if (!stack.isEmpty())
                addItem(frame, stack.last(), item);
            break;
        }
    }
}

void BuildToolBar(CFrameWnd* frame, QToolBar* bar, const ToolbarButton* buttons, int count)
{
    for (int i = 0; i < count; ++i) {
        if (buttons[i].id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* a = frame->CommandAction(buttons[i].id);
        a->setIcon(frame->style()->standardIcon(QStyle::StandardPixmap(buttons[i].glyph)));
        bar->addAction(a);
    }
}

void ApplyAccelerators(CFrameWnd* frame, const Accelerator* keys, int count)
{
    for (int i = 0; i < count; ++i) {
        QAction* a = frame->CommandAction(keys[i].id);
        // setShortcuts replaces the whole list, so the keys already set are read first and kept.
        QList<QKeySequence> list = a->shortcuts();
        list.append(QKeySequence(QString::fromUtf8(keys[i].keys), QKeySequence::PortableText));
        a->setShortcuts(list);
    }
}

QMenu* FindSubMenu(QMenuBar* bar, const QString& text)
{
    if (!bar)
        return nullptr;
    // The search is recursive, so nested submenus are found too; the first match wins.
    const auto menus = bar->findChildren<QMenu*>();
    for (QMenu* m : menus) {
        QString title = m->title();
        // "&File" is compared as "File", case-sensitively.
        title.remove(u'&');
        if (title == text)
            return m;
    }
    return nullptr;
}
