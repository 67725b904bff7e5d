/*
 * Builds the text of a problem list, shows it in a message box, and tells a caller whether its
 * read succeeded. An empty list shows nothing, so a read without problems passes through silently.
 */
#include "platform/ProblemsBox.h"

QString ProblemsBoxText(const ReadProblemList& items, const ProblemsBox& box)
{
    return ProblemListText(box.heading, items, box.cap, box.bullet, box.ending, box.moreLine) +
           box.footer;
}

void ShowProblemList(const ReadProblemList& items, const ProblemsBox& box, QWidget* parent)
{
    if (items.isEmpty())
        return;
    const QString text = ProblemsBoxText(items, box);
    if (box.caption.isEmpty())
        MessageBox(text, box.flags, parent);
    else
        Messages()->Show(parent, text, box.caption, box.flags);
}

bool ShowReadProblems(const ReadProblems& problems, const ProblemsBox& errorBox,
                      const ProblemsBox& warningBox, QWidget* parent)
{
    if (!problems.ok()) {
        ShowProblemList(problems.errors, errorBox, parent);
        return false;
    }
    // Reached only without errors, so warnings are never shown beside errors and do not make the
    // result false.
    ShowProblemList(problems.warnings, warningBox, parent);
    return true;
}
