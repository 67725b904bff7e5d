#include "model/RowColumns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Kb = TAVRO3_KbSpeciesStruct;

constexpr ColumnPlace kPlaces[] = {ColumnPlace::Grid, ColumnPlace::Listing, ColumnPlace::Debug,
                                   ColumnPlace::Submission};

// Every column the file keeps is shown once in every place that shows the
// row kind (the submission page without the species), and each place's
// positions run from 0 without a gap.
template <class Row>
void ExpectColumnsAgree(const RowTable<Row>& table, RowColumns<Row> columns)
{
    for (ColumnPlace place : kPlaces) {
        const auto shown = ColumnsIn(columns, place);
        if (shown.empty())
            continue;
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i]->positions[int(place)], int(i)) << int(place);
        for (const RowField<Row>& f : table.fields) {
            if (f.retired())
                continue;
            int found = 0;
            for (const RowColumn<Row>* c : shown)
                found += c->member == f.member;
            const bool species = f.member.type == FieldType::Species;
            EXPECT_EQ(found, species && place == ColumnPlace::Submission ? 0 : 1)
                << int(place) << " " << QString::fromUtf16(f.name).toStdString();
        }
    }
}

}  // namespace

TEST(RowColumns, ColumnsAgreeWithTheRowTables)
{
    ExpectColumnsAgree(kKbRowTable, kKbColumns);
    ExpectColumnsAgree(kObsRowTable, kObsColumns);
    EXPECT_EQ(ColumnsIn(kObsColumns, ColumnPlace::Grid).size(), 6u);
}

TEST(RowColumns, TextFormatAndEditor)
{
    TAVRO3_SpeciesStruct acru;
    acru.commonName = QStringLiteral("red maple");
    Kb row;
    row.species = &acru;
    row.stumpProb = 0.125;
    row.seedProb = 0;
    row.seedCount = 7;
    const auto grid = ColumnsIn(kKbColumns, ColumnPlace::Grid);
    const auto column = [&](RowMember<Kb> m) {
        for (const RowColumn<Kb>* c : grid)
            if (c->member == m)
                return c;
        return static_cast<const RowColumn<Kb>*>(nullptr);
    };
    const RowColumn<Kb>* prob = column(&Kb::stumpProb);
    const RowColumn<Kb>* count = column(&Kb::seedCount);
    ASSERT_TRUE(prob && count);
    EXPECT_EQ(RowColumnText(*grid[0], row, ColumnPlace::Grid), "red maple");
    EXPECT_EQ(RowColumnText(*prob, row, ColumnPlace::Grid), "0.13");
    EXPECT_EQ(RowColumnText(*prob, row, ColumnPlace::Listing), "0.125");
    // A count of new seedlings shows and takes a value only with their probability.
    EXPECT_EQ(RowColumnText(*count, row, ColumnPlace::Grid), "");
    EXPECT_FALSE(RowColumnEditable(*count, row));
    EXPECT_FALSE(SetRowColumnText(*count, &row, u"9"));
    EXPECT_EQ(row.seedCount, 7);
    row.seedProb = 0.5;
    EXPECT_TRUE(RowColumnEditable(*count, row));
    EXPECT_TRUE(SetRowColumnText(*count, &row, u"9 seeds"));
    EXPECT_EQ(row.seedCount, 9);
    EXPECT_FALSE(SetRowColumnText(*prob, &row, u"nan"));
    EXPECT_FALSE(SetRowColumnText(*prob, &row, u"1e999"));
    EXPECT_EQ(row.stumpProb, 0.125);
    EXPECT_FALSE(RowColumnEditable(*grid[0], row));
    row.species = nullptr;
    EXPECT_TRUE(RowColumnEditable(*grid[0], row));
    EXPECT_FALSE(RowColumnEditable(*prob, row));
}
