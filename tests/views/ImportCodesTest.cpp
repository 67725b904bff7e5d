// The knowledgebase view's import reads species codes as the user gave them
// in the document: mnemonic codes as well as numeric ones.

#include "KbViewFixture.h"

#include "platform/ui/TabCtrlPlus.h"
#include "views/ReaderBoxes.h"


namespace {

QString FlatLine(const char* code)
{
    return QString::fromLatin1(code) + QStringLiteral(" 1 2 3 4 0.5 0 0 0.1 10 5 0.2 20 6 7\n");
}

}  // namespace

TEST_F(KbView, FlatFileCodesAreTheDocumentsOwn)
{
    using D = CTAVRO3DataStructs;
    // The user's codes: "RM" now means sugar maple, "ZZ" is a code of their own,
    // and red maple's built-in 316 is taken away.
    D::SetMnemonic(D::FindSpeciesBySymbol(data(), "ACSA3"), "RM");
    D::SetMnemonic(D::FindSpeciesBySymbol(data(), "FAGR"), "ZZ");
    D::SetNumericCode(D::FindSpeciesBySymbol(data(), "ACRU"), 0);
    D::SetNumericCode(D::FindSpeciesBySymbol(data(), "QURU"), 9001);

    readers.oldKb = ReadOldKbFile;
    readers.kbFlat = ReadKbFlatFile;
    ASSERT_TRUE(view->GetTabs()->SelectTab(int(data()->knowledgebases.size())));  // "+Add+"
    fileDialogs.answers = {WriteTestFile(dir, "codes.txt",
                                         (FlatLine("RM") + FlatLine("zz") + FlatLine("9001") +
                                          FlatLine("316"))
                                             .toLatin1())};
    Click(1016);

    ASSERT_NE(view->GetImportData(), nullptr);
    ASSERT_EQ(view->GetImportData()->knowledgebases.size(), 1u);
    QStringList symbols;
    for (const auto& row : view->GetImportData()->knowledgebases[0]->rows)
        symbols.append(row->species->symbol);
    EXPECT_EQ(symbols, (QStringList{"ACSA3", "FAGR", "QURU"}));
    // The one line left over is the code the user took away.
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_TRUE(messages.shown.last().text.contains("Line 4: unrecognized species code '316'"))
        << messages.shown.last().text.toStdString();
}
