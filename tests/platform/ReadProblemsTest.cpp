/*
 * Checks how lists of problems become text and what each problem remembers. ProblemListText runs
 * over a table of caps and line feeds, while ProblemsText chooses between the errors and warnings
 * of a ReadProblems. The last test fills such an object both with AddError and AddWarning and with
 * plain strings, then looks at file, line and text.
 */
#include "platform/ReadProblems.h"

#include <gtest/gtest.h>

namespace {

// A cap of -1 lists every item. Without lineFeed no item ends with a line break, not even the
// last.
struct ListCase
{
    const char* name;
    QStringList items;
    int cap;
    bool lineFeed;
    QString expected;
};

// GoogleTest finds this by the namespace of ListCase and uses it to print the parameter; it has to
// stay beside the type.
void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProblemListTextTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ProblemListTextTest, ListsItemsUnderTheHeading)
{
    const ListCase& c = GetParam();
    EXPECT_EQ(ProblemListText(QStringLiteral("H:\n"), c.items, c.cap, c.lineFeed), c.expected);
}

// The case names become part of the test names, so they must be unique and free of blanks. As many
// items as the cap is not over it: two items with a cap of 2 are both listed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProblemListTextTest,
    ::testing::Values(
        ListCase{"None", {}, -1, true, QStringLiteral("H:\n")},
        ListCase{"Uncapped", {"a", "b"}, -1, true, QStringLiteral("H:\n     - a\n     - b\n")},
        ListCase{"NoLineFeeds", {"a", "b"}, -1, false, QStringLiteral("H:\n     - a     - b")},
        ListCase{"AtCap", {"a", "b"}, 2, true, QStringLiteral("H:\n     - a\n     - b\n")},
        ListCase{"OverCap", {"a", "b", "c"}, 1, true,
                 QStringLiteral("H:\n     - a\n     - plus 2 more warnings...\n")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProblemListText, TheLineForTheRestIsAParameter)
{
    EXPECT_EQ(ProblemListText(QStringLiteral("W\n"), {"a", "b"}, 1, true,
                              QStringLiteral("... plus %1 more\n")),
              QStringLiteral("W\n     - a\n... plus 1 more\n"));
}

TEST(ProblemsText, ErrorsHideWarningsAndNothingGivesNoText)
{
    ReadProblems p;
    EXPECT_TRUE(ProblemsText(p, "E\n", "W\n").isEmpty());
    p.warnings << "w";
    EXPECT_EQ(ProblemsText(p, "E\n", "W\n"), QStringLiteral("W\n     - w\n"));
    p.errors << "e";
    EXPECT_EQ(ProblemsText(p, "E\n", "W\n"), QStringLiteral("E\n     - e\n"));
}

}  // namespace

namespace {

TEST(ReadProblems, EntriesKeepFileAndLineAndCompareByText)
{
    ReadProblems p;
    p.AddWarning("w", "a.txt", 7);
    p.AddError("e", "a.txt");
    p.warnings << "plain";
    p.SetFile("b.txt");
    EXPECT_EQ(p.warnings[0], (ReadProblem{"a.txt", 7, "w"}));
    EXPECT_EQ(p.errors[0], (ReadProblem{"a.txt", 0, "e"}));
    EXPECT_EQ(p.warnings[1], (ReadProblem{"b.txt", 0, "plain"}));
    EXPECT_EQ(p.warnings, QStringList({"w", "plain"}));
    EXPECT_EQ(p.warnings.join(u'|'), "w|plain");
    EXPECT_FALSE(p.ok());
}

}  // namespace
