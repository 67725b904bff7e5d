#include "model/DataFile.h"
#include "model/DataStructs.h"
#include "model/PlotSize.h"
#include "model/RowFields.h"
#include "platform/IniFile.h"
#include "platform/TextUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using D = CTAVRO3DataStructs;

struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { D::Delete(d); }
};
using Data = std::unique_ptr<CTAVRO3DataStructs, DataDeleter>;

// A different value in every column, each outside the range its clamp
// would repair it to, so a reader that repaired would show.
template <class Row>
void FillOutOfRange(const RowTable<Row>& table, Row* row)
{
    int k = 0;
    for (const RowField<Row>& f : table.fields) {
        ++k;
        const RowMember<Row>& m = f.member;
        switch (m.type) {
        case FieldType::Int: row->*m.integer = f.clamp == FieldClamp::Count ? -k : 100 + k; break;
        case FieldType::Double: row->*m.decimal = 1.5 + k; break;
        case FieldType::DoubleList: row->*m.list = {-4.5, 2.25, 0}; break;
        default: break;
        }
    }
}

template <class Row>
void ExpectSameValues(const RowTable<Row>& table, const Row& expected, const Row& actual)
{
    for (const RowField<Row>& f : table.fields) {
        SCOPED_TRACE(QString::fromUtf16(f.name).toStdString());
        const RowMember<Row>& m = f.member;
        switch (m.type) {
        case FieldType::Species: EXPECT_EQ(actual.*m.species, expected.*m.species); break;
        case FieldType::Int: EXPECT_EQ(actual.*m.integer, expected.*m.integer); break;
        case FieldType::Double: EXPECT_EQ(actual.*m.decimal, expected.*m.decimal); break;
        case FieldType::DoubleList: EXPECT_EQ(actual.*m.list, expected.*m.list); break;
        case FieldType::None: break;
        }
    }
}

// The heading's column list as the writer wrote it, split into names.
template <class Row>
QStringList writtenColumns(const CIniFile& ini, const RowTable<Row>& table)
{
    QStringList names;
    SplitString(ini.GetString(QStringLiteral("Heading"), QString::fromUtf16(table.listKey), true),
                ini.GetString(QStringLiteral("Heading"), QString::fromUtf16(table.delimiterKey), true),
                true, true, &names);
    return names;
}

template <class Row>
QStringList tableColumns(const RowTable<Row>& table)
{
    QStringList names;
    for (const RowField<Row>& f : table.fields)
        if (!f.retired())
            names.append(QString::fromUtf16(f.name));
    return names;
}

}  // namespace

// Every column of every row kind goes through the writer and the reader,
// each through its table, and comes back to the member it left: the reader's
// name rules find each written column, and the reader keeps values as they
// stand (no repair).
TEST(RowFields, WriterAndReaderAgreeThroughTheTables)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Data d(D::Create());
    TAVRO3_SpeciesStruct* quru = D::FindSpeciesBySymbol(d.get(), QStringLiteral("QURU"));
    TAVRO3_KbSpeciesStruct* kbRow = D::NewKbSpecies(D::NewKnowledgebase(d.get()), quru);
    FillOutOfRange(kKbRowTable, kbRow);
    TAVRO3_StandStruct* stand = D::NewStand(d.get());
    TAVRO3_ObsStruct* obs = D::NewObservation(D::NewPlot(stand));
    obs->species = quru;
    FillOutOfRange(kObsRowTable, obs);
    TAVRO3_TreatmentStruct* trt = D::GetTreatment(stand, quru);
    FillOutOfRange(kTreatmentRowTable, trt);
    const QString path = dir.filePath(QStringLiteral("rows.tavro3"));
    ASSERT_TRUE(D::WriteDataFile(d.get(), path));

    CIniFile ini;
    ASSERT_TRUE(ini.Load(path));
    EXPECT_EQ(writtenColumns(ini, kKbRowTable), tableColumns(kKbRowTable));
    EXPECT_EQ(writtenColumns(ini, kObsRowTable), tableColumns(kObsRowTable));
    EXPECT_EQ(writtenColumns(ini, kTreatmentRowTable), tableColumns(kTreatmentRowTable));

    Data back(D::Create());
    ReadProblems problems;
    ASSERT_TRUE(D::ReadDataFile(back.get(), path, &problems));
    EXPECT_EQ(problems.warnings, QStringList());
    TAVRO3_SpeciesStruct* backQuru = D::FindSpeciesBySymbol(back.get(), QStringLiteral("QURU"));
    kbRow->species = obs->species = trt->species = backQuru;  // compare within the new object
    const TAVRO3_StandStruct& b = *back->stands.at(0);
    ExpectSameValues(kKbRowTable, *kbRow, *back->knowledgebases.at(0)->rows.at(0));
    ExpectSameValues(kObsRowTable, *obs, *b.plots.at(0)->observations.at(0));
    ExpectSameValues(kTreatmentRowTable, *trt, *b.treatments.at(0));
}

// Two tally rows are the same only while every column of the table is: a
// row that differs in any one column is another row.
TEST(RowFields, RowsAreTheSameOnlyInEveryColumn)
{
    Data d(D::Create());
    TAVRO3_ObsStruct a;
    a.species = D::FindSpeciesBySymbol(d.get(), QStringLiteral("QURU"));
    FillOutOfRange(kObsRowTable, &a);
    TAVRO3_ObsStruct same = a;
    same.postSmSeed = 7;  // written by the run, not a column
    EXPECT_TRUE(SameRowValues(kObsRowTable, a, same));
    for (const RowField<TAVRO3_ObsStruct>& f : kObsRowTable.fields) {
        SCOPED_TRACE(QString::fromUtf16(f.name).toStdString());
        TAVRO3_ObsStruct b = a;
        const RowMember<TAVRO3_ObsStruct>& m = f.member;
        switch (m.type) {
        case FieldType::Species: b.*m.species = nullptr; break;
        case FieldType::Int: b.*m.integer += 1; break;
        case FieldType::Double: b.*m.decimal += 1; break;
        case FieldType::DoubleList: (b.*m.list).push_back(3); break;
        case FieldType::None: continue;
        }
        EXPECT_FALSE(SameRowValues(kObsRowTable, a, b));
    }
}

TEST(PlotSize, StoredSizesFitTheRangeWithWarningsOutsideTheBands)
{
    const double third = 1.0 / 300.0;
    const struct {
        double stored, size;
        PlotSizeFit fit;
    } cases[] = {
        {0, 0.01, PlotSizeFit::Kept},
        {-0.5, 0.01, PlotSizeFit::Kept},
        {NAN, 0.01, PlotSizeFit::Kept},
        {0.0110001, 0.01, PlotSizeFit::TooLarge},
        {0.011, 0.01, PlotSizeFit::Kept},
        {0.0105, 0.01, PlotSizeFit::Kept},
        {0.01, 0.01, PlotSizeFit::Kept},
        {0.005, 0.005, PlotSizeFit::Kept},
        {third, third, PlotSizeFit::Kept},
        {0.003333, third, PlotSizeFit::Kept},
        {0.003, third, PlotSizeFit::Kept},
        {0.0029999, third, PlotSizeFit::TooSmall},
    };
    for (const auto& c : cases) {
        const FittedPlotSize fitted = FitStoredPlotSize(c.stored);
        EXPECT_EQ(fitted.size, c.size) << c.stored;
        EXPECT_EQ(fitted.fit, c.fit) << c.stored;
        // Whatever the reader keeps, the run expands by 1 to 3 standard plots.
        const double factor = PlotExpansionFactor(fitted.size);
        EXPECT_TRUE(factor >= 1.0 && factor <= 3.0) << c.stored;
    }
}
