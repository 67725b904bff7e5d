/*
 * Gives each report test a newly read document and a fixed environment, then checks the pages
 * built from them. SetUp must have run before Sp or the document is used. ExpectGolden either
 * rewrites the golden file or compares with it, never both in one call.
 */
#include "ReportFixture.h"

#include "TestUtil.h"
#include "model/DataFile.h"

#include <QFile>

ReportEnvironment PinnedEnvironment()
{
    ReportEnvironment env;
    env.programName = QStringLiteral("tavro3");
    env.programVersion = QStringLiteral("3.0.1.5");
    env.date = QDate(2024, 3, 5);
    env.plotSizeUnit = QStringLiteral("acres");
    env.speciesSortColumn = 0;
    env.fontFace = QStringLiteral("Arial");
    return env;
}

void ReportDocument::SetUp()
{
    data.reset(CTAVRO3DataStructs::Create());
    ReadProblems problems;
    // A failed read leaves here before env is set, and GoogleTest then skips the test body.
    ASSERT_TRUE(CTAVRO3DataStructs::ReadDataFile(data.get(), TestDataPath("reports/small.tavro3"), &problems))
        << DataFileProblemsText(problems).toStdString();
    env = PinnedEnvironment();
}

TAVRO3_SpeciesStruct* ReportDocument::Sp(const char* symbol) const
{
    TAVRO3_SpeciesStruct* s = CTAVRO3DataStructs::FindSpeciesBySymbol(data.get(), symbol);
    EXPECT_NE(s, nullptr) << symbol;
    return s;
}

void ExpectGolden(const QString& page, const QString& name)
{
    const QString path = TestDataPath(QStringLiteral("reports/") + name);
    // Returns before the comparison, so a rewriting run accepts whatever the page holds.
    if (qEnvironmentVariableIntValue("TAVRO_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(page.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString golden = QString::fromUtf8(in.readAll());
    if (golden == page)
        return;
    // The first line that differs, rather than two whole pages.
    const QStringList want = golden.split(u'\n');
    const QStringList got = page.split(u'\n');
    qsizetype i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    // value() gives an empty string past the end of a list, so a page that stops early or runs on
    // is reported too.
    ADD_FAILURE() << name.toStdString() << " differs at line " << i + 1 << "\n  golden: "
                  << want.value(i).toStdString() << "\n  page:   " << got.value(i).toStdString();
}
