#include "platform/ui/FileDialogs.h"

#include <gtest/gtest.h>

TEST(FileDialogs, QtFilterListsEveryPatternInBothCases)
{
    EXPECT_EQ(QtFileFilter("TAVRO-3 files(*.tavro3)|*.tavro3||"),
              "TAVRO-3 files (*.tavro3 *.TAVRO3)");
    EXPECT_EQ(QtFileFilter("B files(*.b)|*.b|A files(*.a1; *.a2)|*.a1;*.a2||"),
              "B files (*.b *.B);;A files (*.a1 *.A1 *.a2 *.A2)");
    EXPECT_EQ(QtFileFilter("All Files (*.*)|*||"), "All Files (*)");
    EXPECT_EQ(QtFileFilter(""), "");
}
