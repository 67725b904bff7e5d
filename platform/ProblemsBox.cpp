#include "platform/ProblemsBox.h"

QString ProblemsBoxText(const QStringList& items, const ProblemsBox& box)
{
    return ProblemListText(box.heading, items, box.cap, box.lineFeedAfterEach, box.moreLine) +
           box.footer;
}

void ShowProblemList(const QStringList& items, const ProblemsBox& box, QWidget* parent)
{
    if (items.isEmpty())
        return;
    MessageBox(ProblemsBoxText(items, box), box.flags, parent);
}

bool ShowReadProblems(const ReadProblems& problems, const ProblemsBox& errorBox,
                      const ProblemsBox& warningBox, QWidget* parent)
{
    if (!problems.ok()) {
        ShowProblemList(problems.errors, errorBox, parent);
        return false;
    }
    ShowProblemList(problems.warnings, warningBox, parent);
    return true;
}
