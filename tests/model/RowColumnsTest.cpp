/*
 * Checks the column tables through which knowledgebase, tally and treatment rows are shown and
 * edited. A column ties a row member to its title, format and position in each place, such as the
 * grid or the listing; ColumnsIn picks the columns of a place in order, and the text functions
 * read and write the member through them. The tables are also held against the row tables of the
 * file and the stem sources of the run, so that a field or size class known to one side and not to
 * the other fails here.
 */
#include "model/RowColumns.h"

#include "model/DataStructs.h"
#include "model/StemSources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Kb = TAVRO3_KbSpeciesStruct;

// Summary and CopyList are left out because they show the size classes alone, and the check below
// expects every field of the file.
constexpr ColumnPlace kPlaces[] = {ColumnPlace::Grid, ColumnPlace::Listing, ColumnPlace::Debug,
                                   ColumnPlace::Submission, ColumnPlace::Results};

// Every column the file keeps is shown once in every place that shows the
// row kind (the submission page without the species), and each place's
// positions run from 0 without a gap.
template <class Row>
void ExpectColumnsAgree(const RowTable<Row>& table, RowColumns<Row> columns)
{
    for (ColumnPlace place : kPlaces) {
        const auto shown = ColumnsIn(columns, place);
        // A place that does not show this row kind has no columns at all, which is no error.
        if (shown.empty())
            continue;
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i]->positions[int(place)], int(i)) << int(place);
        for (const RowField<Row>& f : table.fields) {
            // A retired field is no longer kept, so it needs no column.
            if (f.retired())
                continue;
            // Counting, where a search would stop at the first match, also catches a field shown
            // twice in one place.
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
    ExpectColumnsAgree(kTreatmentRowTable, kTreatmentColumns);
    // Tests further down take tally columns from the grid by index, up to 5, and rely on this
    // number.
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
    // Finds a grid column by its member, so the test does not depend on the column order. The cast
    // in the last return gives the lambda a single return type.
    const auto column = [&](RowMember<Kb> m) {
        for (const RowColumn<Kb>* c : grid)
            if (c->member == m)
                return c;
        return static_cast<const RowColumn<Kb>*>(nullptr);
    };
    const RowColumn<Kb>* prob = column(&Kb::stumpProb);
    const RowColumn<Kb>* count = column(&Kb::seedCount);
    ASSERT_TRUE(prob && count);
    // The first grid column is the species, shown by its common name.
    EXPECT_EQ(RowColumnText(*grid[0], row, ColumnPlace::Grid), "red maple");
    // 0.125 is an exact tie at two decimals and must round up; a conversion that rounds ties to
    // even would give 0.12.
    EXPECT_EQ(RowColumnText(*prob, row, ColumnPlace::Grid), "0.13");
    EXPECT_EQ(RowColumnText(*prob, row, ColumnPlace::Listing), "0.125");
    // A count of new seedlings shows and takes a value only with their probability.
    EXPECT_EQ(RowColumnText(*count, row, ColumnPlace::Grid), "");
    EXPECT_FALSE(RowColumnEditable(*count, row));
    // With seedProb at 0 the count is hidden and locked, but the stored 7 is not erased.
    EXPECT_FALSE(SetRowColumnText(*count, &row, u"9"));
    EXPECT_EQ(row.seedCount, 7);
    row.seedProb = 0.5;
    EXPECT_TRUE(RowColumnEditable(*count, row));
    // Text after the number refuses the whole entry, while blanks around it are ignored.
    EXPECT_FALSE(SetRowColumnText(*count, &row, u"9 seeds"));
    EXPECT_EQ(row.seedCount, 7);
    EXPECT_TRUE(SetRowColumnText(*count, &row, u" 9 "));
    EXPECT_EQ(row.seedCount, 9);
    // A value that is not finite is refused: 1e999 is beyond the range of a double.
    EXPECT_FALSE(SetRowColumnText(*prob, &row, u"nan"));
    EXPECT_FALSE(SetRowColumnText(*prob, &row, u"1e999"));
    EXPECT_EQ(row.stumpProb, 0.125);
    // The species can be chosen only while the row has none. The probability works the other way
    // round and is locked until there is a species.
    EXPECT_FALSE(RowColumnEditable(*grid[0], row));
    row.species = nullptr;
    EXPECT_TRUE(RowColumnEditable(*grid[0], row));
    EXPECT_FALSE(RowColumnEditable(*prob, row));
}

TEST(RowColumns, MortalitiesShowAboveZeroAndReadAsProbabilities)
{
    using Trt = TAVRO3_TreatmentStruct;
    Trt row;
    const auto grid = ColumnsIn(kTreatmentColumns, ColumnPlace::Grid);
    // The species and the four size classes.
    ASSERT_EQ(grid.size(), 5u);
    // The quick-set dialog's classes follow the grid's mortality columns.
    const RowMember<Trt> classes[] = {&Trt::smSeed, &Trt::mdSeed, &Trt::lgSeed, &Trt::stump};
    // The offset of 1 skips the species column.
    for (size_t i = 0; i < 4; ++i)
        ASSERT_TRUE(grid[i + 1]->member == classes[i]) << i;
    const RowColumn<Trt>& small = *grid[1];
    EXPECT_EQ(ColumnTitles(kTreatmentColumns, ColumnPlace::Grid).join(u'|'),
              "Species|Sm. Seed.|Med. Seed.|Lg. Seed.|Stump spr.");
    EXPECT_EQ(ColumnTitles(kTreatmentColumns, ColumnPlace::Results).join(u'|'),
              "Species|Small Seedlings|Medium Seedlings|Large Seedlings|Stump Sprouts");
    // A mortality of 0 shows as an empty cell and not as 0.00.
    EXPECT_EQ(RowColumnText(small, row, ColumnPlace::Grid), "");
    row.smSeed = 0.125;
    // The same member has a format for each place: two decimals in the grid and the listing, six
    // in the debug output, and no padding in the results.
    EXPECT_EQ(RowColumnText(small, row, ColumnPlace::Grid), "0.13");
    EXPECT_EQ(RowColumnText(small, row, ColumnPlace::Listing), "0.13");
    EXPECT_EQ(RowColumnText(small, row, ColumnPlace::Debug), "0.125000");
    EXPECT_EQ(RowColumnText(small, row, ColumnPlace::Results), "0.125");
    // A percentage above 1; what is not plainly a probability is refused
    // and the row keeps its value.
    const struct { const char16_t* text; bool taken; double value; } cases[] = {
        {u"0.4", true, 0.4}, {u"40 %", true, 0.4}, {u"40", true, 0.4}, {u"", true, 0.0},
        {u"250", false, 0.5}, {u"-3", false, 0.5}, {u"nan", false, 0.5}, {u"x", false, 0.5},
        {u"0,5", false, 0.5}, {u"1e3", false, 0.5},
    };
    // Each case starts from 0.5, a value no accepted text gives, so a refusal is told apart from a
    // text read as 0. Plain 40 is above 1 and is divided by 100, whereas 0.4 is taken as it
    // stands. 250 would be 2.5, and typed text is refused there, although ValidateKbSpecies cuts
    // the same number to 1.
    for (const auto& c : cases) {
        row.smSeed = 0.5;
        EXPECT_EQ(SetRowColumnText(small, &row, c.text), c.taken) << QString::fromUtf16(c.text).toStdString();
        EXPECT_DOUBLE_EQ(row.smSeed, c.value) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(RowColumns, SizeClassesJoinTallyAndTreatmentColumns)
{
    using Obs = TAVRO3_ObsStruct;
    using Trt = TAVRO3_TreatmentStruct;
    Obs obs;
    obs.smSeed = 3;
    obs.mdSeed = 4;
    obs.lgSeed = 5;
    // The tallied value of the stump column is the number of diameters, here 2, and not their sum
    // of 9.5.
    obs.dbhList = {2.0, 7.5};
    Trt trt;
    trt.smSeed = 0.25;
    trt.stump = 0.5;
    const struct
    {
        int source;
        double tallied;
        RowMember<Trt> mortality;
    } classes[] = {{TAVRO3_SMALL_SEEDLINGS, 3, &Trt::smSeed},
                   {TAVRO3_MEDIUM_SEEDLINGS, 4, &Trt::mdSeed},
                   {TAVRO3_LARGE_SEEDLINGS, 5, &Trt::lgSeed},
                   {TAVRO3_STUMP_SPROUTS, 2, &Trt::stump}};
    for (const auto& c : classes) {
        // The source number is what joins the two tables: it leads to the column that counts a
        // size class and to the one that holds its mortality.
        const RowColumn<Obs>* tally = ColumnOfSource(kObsColumns, c.source);
        const RowColumn<Trt>* treatment = ColumnOfSource(kTreatmentColumns, c.source);
        ASSERT_TRUE(tally && treatment) << c.source;
        EXPECT_EQ(RowColumnValue(*tally, obs), c.tallied) << c.source;
        EXPECT_TRUE(treatment->member == c.mortality) << c.source;
    }
    // Columns without a size class carry source 0, so a lookup of 0 must find nothing and not the
    // first such column. New seedlings and root suckers are sources of the run but are neither
    // tallied nor given a mortality.
    for (int source : {0, int(TAVRO3_NEW_SEEDLINGS), int(TAVRO3_ROOT_SUCKERS)}) {
        EXPECT_EQ(ColumnOfSource(kObsColumns, source), nullptr) << source;
        EXPECT_EQ(ColumnOfSource(kTreatmentColumns, source), nullptr) << source;
    }

    // The stand summary shows the tallied classes; the copy list the mortalities above 0.
    EXPECT_EQ(ColumnTitles(kObsColumns, ColumnPlace::Summary).join(u'|'),
              "Sm Seedlings|Md Seedlings|Lg Seedlings|Stump sprouts");
    for (const RowColumn<Obs>* c : ColumnsIn(kObsColumns, ColumnPlace::Summary))
        EXPECT_NE(c->source, 0);
    EXPECT_EQ(ColumnTitles(kTreatmentColumns, ColumnPlace::CopyList).join(u'|'),
              "Sm Seed|Md Seed|Lg Seed|Stump");
    // The medium and large mortalities are 0 and leave empty texts, so the joined line still has
    // its four places: 0.25, two blanks and 0.50.
    QStringList shown;
    for (const RowColumn<Trt>* c : ColumnsIn(kTreatmentColumns, ColumnPlace::CopyList))
        shown.append(RowColumnText(*c, trt, ColumnPlace::CopyList));
    EXPECT_EQ(shown.join(u'|'), "0.25|||0.50");
}

TEST(RowColumns, NumberCellFormats)
{
    // A number cell takes a decimal's format; an integer column's "%d" is "%.0f".
    const RowColumn<TAVRO3_ObsStruct>* small = ColumnOfSource(kObsColumns, TAVRO3_SMALL_SEEDLINGS);
    const RowColumn<TAVRO3_ObsStruct>* stumps = ColumnOfSource(kObsColumns, TAVRO3_STUMP_SPROUTS);
    ASSERT_TRUE(small && stumps);
    EXPECT_EQ(RowColumnValueFormat(*small, ColumnPlace::Results), "%.0f");
    // The stump format is a decimal one already and is passed on unchanged.
    EXPECT_EQ(RowColumnValueFormat(*stumps, ColumnPlace::Results), "%0.0f");
    // The submission page has no species column, so whole numbers and four decimals cover all of
    // its columns.
    for (const RowColumn<Kb>* c : ColumnsIn(kKbColumns, ColumnPlace::Submission)) {
        const bool whole = c->member.type == FieldType::Int;
        EXPECT_EQ(RowColumnFormat(*c, ColumnPlace::Submission), whole ? "%d" : "%0.4f")
            << c->titles[int(ColumnPlace::Submission)];
        EXPECT_EQ(RowColumnValueFormat(*c, ColumnPlace::Submission), whole ? "%.0f" : "%0.4f");
    }
}

// Typed texts are read by the one conversion of their column's kind: a text
// that is not plainly a value of the kind is refused with its reason and the
// row keeps its value, never read as its leading number.
TEST(RowColumns, TypedTextsAreReadByTheirColumnsKind)
{
    using Obs = TAVRO3_ObsStruct;
    using Kb = TAVRO3_KbSpeciesStruct;
    const auto tally = ColumnsIn(kObsColumns, ColumnPlace::Grid);
    const auto kb = ColumnsIn(kKbColumns, ColumnPlace::Grid);
    const RowColumn<Obs>& small = *tally[2];
    const RowColumn<Obs>& dbh = *tally[5];
    // The columns were taken by index, so their members are checked before anything is typed into
    // them.
    ASSERT_TRUE(small.member == RowMember<Obs>(&Obs::smSeed));
    ASSERT_TRUE(dbh.member == RowMember<Obs>(&Obs::dbhList));
    EXPECT_EQ(small.kind, ValueKind::Count);
    EXPECT_EQ(dbh.kind, ValueKind::DiameterList);
    const auto kbColumn = [&](RowMember<Kb> m) {
        for (const RowColumn<Kb>* c : kb)
            if (c->member == m)
                return c;
        return static_cast<const RowColumn<Kb>*>(nullptr);
    };
    EXPECT_EQ(kbColumn(&Kb::smSeedRank)->kind, ValueKind::Rank);
    EXPECT_EQ(kbColumn(&Kb::stumpProb)->kind, ValueKind::Probability);
    EXPECT_EQ(kbColumn(&Kb::stumpB0)->kind, ValueKind::Coefficient);
    EXPECT_EQ(kbColumn(&Kb::seedCount)->kind, ValueKind::Count);

    // Each text is typed into both columns, since the same text can be good for one kind only: 2.5
    // is a diameter but not a count. A comma with a blank after it separates two diameters, while
    // 0,5 and 1,000 are refused by both. An empty text is accepted and gives 0 or an empty list.
    const struct
    {
        const char16_t* text;
        bool taken;
        int count;                 // the small-seedling count after
        std::vector<double> list;  // the stump list after the same text
        bool listTaken;
    } cases[] = {
        {u"12", true, 12, {12}, true},
        {u"0,5", false, 4, {2}, false},
        {u"1,000", false, 4, {2}, false},
        {u"12abc", false, 4, {2}, false},
        {u"2x3", false, 4, {2}, false},
        {u"1e3", false, 4, {2}, false},
        {u"-3", false, 4, {2}, false},
        {u"99999999999999999999999", false, 4, {2}, false},
        {u"2.5", false, 4, {2.5}, true},
        {u"9.8, 12.7", false, 4, {9.8, 12.7}, true},
        {u"", true, 0, {}, true},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        Obs obs;
        // The row starts with values of its own, so that a refused text can be seen to leave them
        // alone.
        obs.smSeed = 4;
        obs.dbhList = {2};
        EXPECT_EQ(SetRowColumnText(small, &obs, c.text), c.taken);
        EXPECT_EQ(obs.smSeed, c.count);
        // The reason must be empty exactly when the text is taken, or a refusal would go
        // unexplained.
        EXPECT_EQ(RowColumnRefusal(small, c.text).isEmpty(), c.taken);
        EXPECT_EQ(SetRowColumnText(dbh, &obs, c.text), c.listTaken);
        EXPECT_EQ(obs.dbhList, c.list);
        EXPECT_EQ(RowColumnRefusal(dbh, c.text).isEmpty(), c.listTaken);
    }
    EXPECT_EQ(RowColumnRefusal(small, u"0,5"),
              "'0,5' is not a whole number: write a whole number, with no comma or point");

    // The row has no species, and the accepted texts below are still stored: SetRowColumnText does
    // not ask for one, though RowColumnEditable does.
    Kb row;
    row.stumpProb = 0.8;
    EXPECT_FALSE(SetRowColumnText(*kbColumn(&Kb::stumpProb), &row, u"1e3"));
    // As a percentage this would be 8.365, still above 1, while 50 below gives 0.5.
    EXPECT_FALSE(SetRowColumnText(*kbColumn(&Kb::stumpProb), &row, u"836.50"));
    EXPECT_DOUBLE_EQ(row.stumpProb, 0.8);
    EXPECT_TRUE(SetRowColumnText(*kbColumn(&Kb::stumpProb), &row, u"50"));
    EXPECT_DOUBLE_EQ(row.stumpProb, 0.5);
    // The highest rank is 8. Typed text above it is refused, where ValidateKbSpecies would lower
    // it to 8.
    EXPECT_FALSE(SetRowColumnText(*kbColumn(&Kb::smSeedRank), &row, u"9"));
    // A coefficient may be negative, unlike the other kinds of number here.
    EXPECT_TRUE(SetRowColumnText(*kbColumn(&Kb::stumpB0), &row, u"-2.5"));
    EXPECT_DOUBLE_EQ(row.stumpB0, -2.5);
}

// Every size class a tally column counts or a treatment column kills is a
// source of the run that a treatment thins and a knowledgebase ranks; every
// source's stems count once in a stand result's totals.
TEST(RowColumns, SizeClassesAreSourcesOfTheRun)
{
    std::vector<int> sources;
    for (const auto& c : kObsColumns)
        if (c.source)
            sources.push_back(c.source);
    for (const auto& c : kTreatmentColumns)
        if (c.source)
            sources.push_back(c.source);
    // With no sources the loop below would pass without checking anything.
    ASSERT_FALSE(sources.empty());
    for (const int source : sources) {
        const StemSource* s = StemSourceOf(source);
        ASSERT_NE(s, nullptr) << source;
        EXPECT_NE(s->post, nullptr) << source;
        EXPECT_NE(s->postTally, nullptr) << source;
        EXPECT_NE(TallyColumnOf(source), nullptr) << source;
        // The size classes take their rank straight from the rank member, as the round trip below
        // shows.
        EXPECT_EQ(s->ranked, nullptr) << source;
        Kb row;
        // Written through the member pointer of the source and read back by GetSourceRank, the
        // rank proves that both mean the same field of the row.
        row.*s->rank = 5;
        EXPECT_EQ(CTAVRO3DataStructs::GetSourceRank(&row, source), 5) << source;
    }

    TAVRO3_StandResultsStruct r;
    // Each source gets its own power of 4 as the initial value and twice that as the result, so
    // each field owns one binary digit. A source that is missed, counted twice or added to the
    // wrong total changes the sum.
    double bit = 1;
    for (const StemSource& s : kStemSources) {
        r.*s.initial = bit;
        r.*s.result = 2 * bit;
        bit *= 4;
    }
    // For three sources bit ends at 64, and (64 - 1) / 3 is 21, which is 1 + 4 + 16; the results
    // then add up to 42. The sums are whole numbers that a double holds exactly, so EXPECT_EQ is
    // enough.
    const double all = (bit - 1) / 3;  // 1 + 4 + 16 + ...
    EXPECT_EQ(InitialStemTotal(r), all);
    EXPECT_EQ(ResultStemTotal(r), 2 * all);
}
