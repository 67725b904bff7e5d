/*
 * Carries out for a module view the help, Edit commands, refills and messages that modules share.
 * Being on show, which here means not hidden, governs the parts that must not come from several
 * modules at once: a hidden view ignores the help hint, sets no message text and puts off its
 * refill until showEvent. The placeholder only fills in a help file name and a heading.
 */
#include "app/TAVRO3FormView.h"

#include "app/TAVRO3Doc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ProgramServices.h"
#include "resources/AppForms.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

CTAVRO3Doc* CTAVRO3FormView::GetDocument() const
{
    return static_cast<CTAVRO3Doc*>(CFormView::GetDocument());
}

void CTAVRO3FormView::OnUpdate(CView* sender, int hint, intptr_t arg)
{
    (void)sender;
    (void)arg;
    // A modal dialog still open on the data object that went holds records
    // that are gone: it closes as cancelled, and its caller writes nothing.
    if (hint == HINT_DATA_REPLACED)
        for (QDialog* dialog : findChildren<QDialog*>())
            if (dialog->isVisible() && dialog->isModal())
                dialog->done(IDCANCEL);
    // Only the module on show opens its help, not every module made so far.
    if (hint == HINT_SHOW_HELP && IsCurrentModule())
        OpenProgramDocument(m_helpFile);
}

// Does not refill by itself: true tells the caller to call UpdateData(false), as
// CTAVRO3View::GetFormView does, while false leaves a note for showEvent. Clearing the flag for a
// view on show drops an older request, which the caller's refill covers.
bool CTAVRO3FormView::RefillNowOrWhenShown()
{
    if (IsCurrentModule()) {
        m_refillWhenShown = false;
        return true;
    }
    m_refillWhenShown = true;
    return false;
}

void CTAVRO3FormView::showEvent(QShowEvent* event)
{
    CFormView::showEvent(event);
    if (m_refillWhenShown) {
        // The flag goes down first, so a show event that arrives during the refill does not start
        // another.
        m_refillWhenShown = false;
        UpdateData(false);
    }
}

bool CTAVRO3FormView::OnHelpInfo()
{
    OpenProgramDocument(m_helpFile);
    return true;
}

bool CTAVRO3FormView::OnCmdMsg(int id)
{
    switch (id) {
    case ID::HELP_USING:
        OpenProgramDocument(m_helpFile);
        return true;
    case ID::EDIT_COPY:
        EditCopy();
        return true;
    case ID::EDIT_SELECT_ALL:
        EditSelectAll();
        return true;
    default:
        return false;
    }
}

bool CTAVRO3FormView::OnUpdateCmdUI(CCmdUI* cmdUI)
{
    if (cmdUI->m_nID == ID::EDIT_COPY || cmdUI->m_nID == ID::EDIT_SELECT_ALL) {
        cmdUI->Enable(false);
        return true;
    }
    return false;
}

CPlaceholderModuleView::CPlaceholderModuleView(int module, QWidget* parent)
    : CTAVRO3FormView(nullptr, parent)
{
    static const char* const kNames[] = {"Species Codes", "Knowledgebases", "Stand Data",
                                         "Run TAVRO"};
    static const char* const kHelp[] = {"Species Codes.pdf", "Knowledgebases.pdf",
                                        "Stand Data.pdf", "Run Tavro.pdf"};
    // A module outside 0 to 3 falls back to 0, so -1 and 4 both give Species Codes; the limit must
    // match the length of both tables.
    const int m = module >= 0 && module < 4 ? module : 0;
    m_helpFile = QString::fromUtf8(kHelp[m]);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QString::fromUtf8(kNames[m]), this);
    SetControlId(label, Res::kModuleFormIntro);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    label->setFont(f);
    layout->addWidget(label, 0, Qt::AlignTop | Qt::AlignLeft);
    layout->addStretch(1);
}

void CTAVRO3FormView::SetMessageText(const QString& text)
{
    if (!IsCurrentModule())
        return;
    if (auto* frame = qobject_cast<CFrameWnd*>(window()))
        frame->SetMessageText(text);
}
