#pragma once
// Shows a reader's problems in a message box: the list as ProblemListText
// makes it, with the heading, cap, ending and icon each caller keeps.

#include "platform/Messages.h"
#include "platform/ReadProblems.h"

struct ProblemsBox
{
    explicit ProblemsBox(QString heading_ = QString(), int flags_ = Msg::Ok)
        : heading(std::move(heading_)), flags(flags_) {}
    ProblemsBox& Cap(int n) { cap = n; return *this; }
    ProblemsBox& NoLineFeeds() { ending = ProblemEnding::None; return *this; }
    // The texts alone, one line feed between two.
    ProblemsBox& Joined() { bullet.clear(); ending = ProblemEnding::Between; return *this; }
    ProblemsBox& Bullet(QString text) { bullet = std::move(text); return *this; }
    ProblemsBox& Footer(QString text) { footer = std::move(text); return *this; }
    ProblemsBox& MoreLine(QString text) { moreLine = std::move(text); return *this; }
    ProblemsBox& Caption(QString text) { caption = std::move(text); return *this; }

    QString heading;
    int flags;  // buttons and icon
    int cap = -1;  // -1 lists every item
    QString bullet = QStringLiteral("     - ");
    ProblemEnding ending = ProblemEnding::AfterEach;
    QString footer;  // after the list
    QString moreLine = QStringLiteral("     - plus %1 more warnings...\n");
    QString caption;  // empty: the application's
};

// The box's text for items.
QString ProblemsBoxText(const ReadProblemList& items, const ProblemsBox& box);
// Nothing when items is empty.
void ShowProblemList(const ReadProblemList& items, const ProblemsBox& box, QWidget* parent = nullptr);
// The errors in errorBox or, when there are none, the warnings in
// warningBox; returns problems.ok().
bool ShowReadProblems(const ReadProblems& problems, const ProblemsBox& errorBox,
                      const ProblemsBox& warningBox, QWidget* parent = nullptr);
