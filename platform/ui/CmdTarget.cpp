/*
 * Copies a command's state into a QAction, leaving its check mark and text alone unless set.
 */
#include "platform/ui/CmdTarget.h"

#include <QAction>

void CCmdUI::ApplyTo(QAction* action) const
{
    if (!action)
        return;
    action->setEnabled(m_enabled);
    if (m_check >= 0) {
        action->setCheckable(true);
        action->setChecked(m_check != 0);
    }
    if (m_hasText)
        action->setText(m_text);
}
