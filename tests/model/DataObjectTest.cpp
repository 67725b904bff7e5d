// The data object, species look-up and species codes.

#include "model/CcfTables.h"
#include "model/DataStructs.h"

#include <gtest/gtest.h>

namespace {

// Exercises the species registry through its static functions: creation, look-up, setting or
// clearing a code, and filling codes from a named set. A test builds one or two of these holders,
// which create a complete registry at once and delete it when the test's scope ends, so species
// pointers taken from it must not outlive it. Changes go through the static functions, since a
// species record and the look-up maps have to move together. The counting helpers read the records
// alone, and the consistency check then compares those counts and the records with the maps.
struct DataObject
{
    CTAVRO3DataStructs* d = CTAVRO3DataStructs::Create();
    ~DataObject() { CTAVRO3DataStructs::Delete(d); }
    // Looks the symbol up exactly as written, so upper case is needed here, unlike in FindSpecies.
    // An unknown symbol gives a null pointer, which callers that dereference the result must rule
    // out.
    TAVRO3_SpeciesStruct* operator[](const char* symbol) const
    {
        return d->speciesBySymbol.value(QLatin1StringView(symbol));
    }
};

// Counts from the species records and not from speciesByMnemonic, so the result can serve as an
// independent measure of that map's size.
int CountMnemonics(const CTAVRO3DataStructs* d)
{
    int n = 0;
    for (auto& s : d->speciesList)
        n += s->mnemonic.isEmpty() ? 0 : 1;
    return n;
}

// Zero and negative codes are left out, matching the rule that they have no entry in
// speciesByNumericCode. A species holding -3 therefore adds nothing.
int CountNumeric(const CTAVRO3DataStructs* d)
{
    int n = 0;
    for (auto& s : d->speciesList)
        n += s->numericCode > 0 ? 1 : 0;
    return n;
}

// Checks the registry invariants: each map holds exactly the codes the species bear.
void ExpectMapsConsistent(const CTAVRO3DataStructs* d)
{
    // The size checks catch what the loop below can't: a key left behind after its species lost
    // the code. The loop proves that each code leads to its holder, and equal sizes then leave no
    // room for extra keys. Two species sharing one code would fail as well, since the map can
    // return just one of them.
    EXPECT_EQ(d->speciesBySymbol.size(), qsizetype(d->speciesList.size()));
    EXPECT_EQ(d->speciesByMnemonic.size(), CountMnemonics(d));
    EXPECT_EQ(d->speciesByNumericCode.size(), CountNumeric(d));
    for (auto& s : d->speciesList) {
        EXPECT_EQ(d->speciesBySymbol.value(s->symbol), s.get());
        if (!s->mnemonic.isEmpty()) {
            EXPECT_EQ(d->speciesByMnemonic.value(s->mnemonic), s.get());
        }
        if (s->numericCode > 0) {
            EXPECT_EQ(d->speciesByNumericCode.value(s->numericCode), s.get());
        }
    }
}

// Each new data object has records of its own, equal to every other's: its
// maps and crown-competition rows point at its own species.
TEST(DataObject, NewObjectsHoldTheirOwnRecords)
{
    // Both objects are alive at the same time, so a record shared between them would show up as a
    // wrong owner in one of the two.
    DataObject a, b;
    for (const DataObject* o : {&a, &b}) {
        ExpectMapsConsistent(o->d);
        for (const auto& s : o->d->speciesList)
            EXPECT_EQ(s->owner, o->d);
        // Without this the loop over the variants could pass by having nothing to check.
        ASSERT_FALSE(o->d->ccfVariants.empty());
        for (const auto& v : o->d->ccfVariants) {
            EXPECT_EQ(v->owner, o->d);
            EXPECT_EQ(o->d->ccfVariantsByCode.value(v->code), v.get());
            for (const auto& r : v->rows) {
                EXPECT_EQ(r->owner, v.get());
                // A row may have no species, so the owner is checked just where there is one.
                if (r->species) {
                    EXPECT_EQ(r->species->owner, o->d);
                }
            }
        }
    }
    // Equal sizes are asserted, not merely expected, because the loop uses one index for both
    // lists.
    ASSERT_EQ(a.d->speciesList.size(), b.d->speciesList.size());
    for (size_t i = 0; i < a.d->speciesList.size(); ++i) {
        EXPECT_EQ(a.d->speciesList[i]->symbol, b.d->speciesList[i]->symbol);
        EXPECT_EQ(a.d->speciesList[i]->mnemonic, b.d->speciesList[i]->mnemonic);
        EXPECT_EQ(a.d->speciesList[i]->numericCode, b.d->speciesList[i]->numericCode);
    }
    ASSERT_EQ(a.d->ccfVariants.size(), b.d->ccfVariants.size());
    for (size_t i = 0; i < a.d->ccfVariants.size(); ++i) {
        const CCF_VariantStruct* va = a.d->ccfVariants[i].get();
        const CCF_VariantStruct* vb = b.d->ccfVariants[i].get();
        ASSERT_EQ(va->rows.size(), vb->rows.size());
        EXPECT_EQ(va->rowMap.size(), vb->rowMap.size());
        for (size_t r = 0; r < va->rows.size(); ++r) {
            EXPECT_EQ(va->rows[r]->symbol, vb->rows[r]->symbol);
            EXPECT_EQ(va->rows[r]->ccfSite2, vb->rows[r]->ccfSite2);
            // The pointers themselves must differ between the objects, so the comparison is
            // whether both rows have a species or both lack one.
            EXPECT_EQ(va->rows[r]->species != nullptr, vb->rows[r]->species != nullptr);
        }
    }
    // A code given in one leaves the other as it was.
    TAVRO3_SpeciesStruct* acru = a["ACRU"];
    // Taken before the change to the other object, as the value to compare with afterwards.
    const QString mnemonic = b["ACRU"]->mnemonic;
    CTAVRO3DataStructs::SetMnemonic(acru, QStringLiteral("ZZTOP"));
    EXPECT_EQ(b["ACRU"]->mnemonic, mnemonic);
    EXPECT_EQ(b.d->speciesByMnemonic.value(QStringLiteral("ZZTOP")), nullptr);
    ExpectMapsConsistent(a.d);
    ExpectMapsConsistent(b.d);
}

TEST(DataObject, NewObjectHoldsSpeciesAndProgramCodes)
{
    DataObject data;
    // Stops the test on a wrong count, before front() and back() are used.
    ASSERT_EQ(data.d->speciesList.size(), 335u);
    EXPECT_EQ(data.d->speciesList.front()->symbol, u"ABAM");
    EXPECT_EQ(data.d->speciesList.front()->commonName, u"Pacific silver fir");
    EXPECT_EQ(data.d->speciesList.front()->scientificName, u"Abies amabilis");
    EXPECT_EQ(data.d->speciesList.back()->symbol, u"VIPR");
    EXPECT_EQ(data.d->speciesList.back()->commonName, u"blackhaw");
    int both = 0;
    for (auto& s : data.d->speciesList) {
        EXPECT_EQ(s->owner, data.d);
        // In a new object a species has both kinds of code or neither. That is why one count, 87,
        // holds for mnemonics and numbers alike in the tests below.
        EXPECT_EQ(s->mnemonic.isEmpty(), s->numericCode == 0) << s->symbol.toStdString();
        both += s->numericCode > 0 ? 1 : 0;
    }
    EXPECT_EQ(both, 87);
    ExpectMapsConsistent(data.d);
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data.d, QStringLiteral("RO")), data["QURU"]);
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data.d, QStringLiteral("833")), data["QURU"]);
    // Two species may share a common name, so it can't serve as a key; the symbol tells them
    // apart.
    EXPECT_NE(data["PSME"], data["PSEUD7"]);
    EXPECT_EQ(data["PSME"]->commonName, data["PSEUD7"]->commonName);
    EXPECT_TRUE(data.d->knowledgebases.empty());
    EXPECT_TRUE(data.d->stands.empty());
    ASSERT_EQ(data.d->ccfVariants.size(), 3u);
    EXPECT_EQ(data.d->ccfVariants[0]->code, u"QV");
    EXPECT_EQ(data.d->ccfVariants[1]->code, u"QW");
    EXPECT_EQ(data.d->ccfVariants[2]->code, u"QX");
    EXPECT_EQ(data.d->ccfVariantsByCode.size(), 3);
}

TEST(DataObject, ReloadingSpeciesListDoesNotDuplicate)
{
    DataObject data;
    // The object already holds its species, so this is a second load. The symbol map must stay at
    // 335 entries and not grow to 670, and the reload also drops the codes a new object starts
    // with.
    EXPECT_EQ(CTAVRO3DataStructs::LoadSpeciesList(data.d), 335);
    EXPECT_EQ(data.d->speciesBySymbol.size(), 335);
    EXPECT_TRUE(data.d->speciesByMnemonic.isEmpty());
    EXPECT_TRUE(data.d->speciesByNumericCode.isEmpty());
    // Neither count can be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(CountMnemonics(data.d) + CountNumeric(data.d), 0);
    EXPECT_EQ(CTAVRO3DataStructs::LoadSpeciesList(nullptr), 0);
    CTAVRO3DataStructs::Delete(nullptr);
}

TEST(DataObject, FindSpecies)
{
    // The codes set up here overlap on purpose, so that each text shows which rule wins. The order
    // is a leading positive number, then the mnemonic, then the symbol. For example, "12AB" is the
    // mnemonic of ACRU, yet it finds ABBA, because its leading 12 is the number ABBA holds.
    DataObject data;
    auto* abam = data["ABAM"];
    auto* abba = data["ABBA"];
    auto* acru = data["ACRU"];
    CTAVRO3DataStructs::SetNumericCode(abba, 12);
    CTAVRO3DataStructs::SetMnemonic(acru, QStringLiteral("12AB"));
    CTAVRO3DataStructs::SetMnemonic(abam, QStringLiteral(" ABBA"));
    CTAVRO3DataStructs::SetMnemonic(data["ABCO"], QStringLiteral("0"));
    CTAVRO3DataStructs::SetMnemonic(data["ABFR"], QStringLiteral("-5"));

    const struct {
        const char* text;
        TAVRO3_SpeciesStruct* expected;
    } cases[] = {
        {"abam", abam},
        {" ABBA", abam},           // the blank-led text is a mnemonic here
        {" ABAM", nullptr},        // not trimmed
        {"12", abba},
        {"  12", abba},
        {"+12", abba},
        {"12AB", abba},            // number first
        {"12 34", abba},
        {"0", data["ABCO"]},       // not a number: mnemonic
        {"-5", data["ABFR"]},
        {"", nullptr},
        {"SM", data["ACSA3"]},
        {"sm", data["ACSA3"]},
        {"999", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data.d, QString::fromLatin1(c.text)), c.expected)
            << c.text;
    // When nobody holds 12 the whole text is tried as a mnemonic.
    CTAVRO3DataStructs::SetNumericCode(abba, 0);
    // With 12 released, "12ab" falls through to the mnemonics and matches "12AB" whatever the
    // case.
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data.d, QStringLiteral("12ab")), acru);
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(nullptr, QStringLiteral("ABAM")), nullptr);
    // A mnemonic that equals another species' symbol wins over the symbol...
    CTAVRO3DataStructs::SetMnemonic(acru, QStringLiteral("ABBA"));
    // Setting this mnemonic replaced "12AB" on ACRU. It doesn't clash with the " ABBA" held by
    // ABAM, as the leading blank makes that a different code.
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data.d, QStringLiteral("ABBA")), acru);
    // ...but never in the symbol look-up.
    EXPECT_EQ(CTAVRO3DataStructs::FindSpeciesBySymbol(data.d, QStringLiteral("abba")), abba);
    EXPECT_EQ(CTAVRO3DataStructs::FindSpeciesBySymbol(nullptr, QStringLiteral("ABBA")), nullptr);
}

TEST(DataObject, SetMnemonicTakesCodeOverAndKeepsMaps)
{
    DataObject data;
    auto* x = data["QURU"];  // holds RO
    auto* y = data["ABAM"];
    // The return value is the code as stored, in upper case.
    EXPECT_EQ(CTAVRO3DataStructs::SetMnemonic(y, QStringLiteral("bf")), u"BF");
    // One call changes two species: ABAM gives up BF for RO, and QURU, the former holder, is left
    // without a mnemonic. Both old map entries have to go, or the look-ups of RO and BF below
    // would find the wrong species.
    EXPECT_EQ(CTAVRO3DataStructs::SetMnemonic(y, QStringLiteral("ro")), u"RO");
    EXPECT_TRUE(x->mnemonic.isEmpty());
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data.d, QStringLiteral("RO")), y);
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data.d, QStringLiteral("BF")), nullptr);
    // The same code again, in lower case: nothing changes.
    EXPECT_EQ(CTAVRO3DataStructs::SetMnemonic(y, QStringLiteral("ro")), u"RO");
    // An empty code removes the mnemonic. QString compares null and empty strings as equal, so
    // this doesn't tell which of the two comes back.
    EXPECT_EQ(CTAVRO3DataStructs::SetMnemonic(y, QString()), QString());
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data.d, QStringLiteral("RO")), nullptr);
    EXPECT_EQ(CTAVRO3DataStructs::SetMnemonic(nullptr, QStringLiteral("RO")), QString());
    ExpectMapsConsistent(data.d);
}

TEST(DataObject, SetNumericCodeTakesCodeOverAndKeepsMaps)
{
    DataObject data;
    auto* x = data["QURU"];  // holds 833
    auto* y = data["ABAM"];
    // 833 moves from QURU to ABAM, and the former holder falls back to 0, which stands for no
    // code.
    EXPECT_EQ(CTAVRO3DataStructs::SetNumericCode(y, 833), 833);
    EXPECT_EQ(x->numericCode, 0);
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data.d, QStringLiteral("833")), y);
    EXPECT_EQ(CTAVRO3DataStructs::SetNumericCode(y, 0), 0);
    // Asks the map itself, since a leftover key with a null value would look the same as a missing
    // one through value().
    EXPECT_FALSE(data.d->speciesByNumericCode.contains(833));
    // A negative number is kept in the record but not entered in the map, so the look-up of "-3"
    // finds nothing and the consistency check still holds.
    EXPECT_EQ(CTAVRO3DataStructs::SetNumericCode(y, -3), -3);
    EXPECT_EQ(y->numericCode, -3);
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data.d, QStringLiteral("-3")), nullptr);
    EXPECT_EQ(CTAVRO3DataStructs::SetNumericCode(nullptr, 5), 0);
    ExpectMapsConsistent(data.d);
}

TEST(DataObject, ClearOneKindOfCode)
{
    DataObject data;
    EXPECT_TRUE(CTAVRO3DataStructs::ClearMnemonics(data.d));
    EXPECT_EQ(CountMnemonics(data.d), 0);
    // Clearing one kind must leave the other whole: all 87 numbers outlast the mnemonics.
    EXPECT_EQ(CountNumeric(data.d), 87);
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data.d, QStringLiteral("RO")), nullptr);
    EXPECT_TRUE(CTAVRO3DataStructs::ClearNumericCodes(data.d));
    EXPECT_EQ(CountNumeric(data.d), 0);
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data.d, QStringLiteral("833")), nullptr);
    ExpectMapsConsistent(data.d);
    EXPECT_FALSE(CTAVRO3DataStructs::ClearMnemonics(nullptr));
    EXPECT_FALSE(CTAVRO3DataStructs::ClearNumericCodes(nullptr));
}

TEST(CodeSets, FillsChooseColumnsByKeyword)
{
    DataObject data;
    auto* quru = data["QURU"];
    // An empty set name leaves its kind of code alone, so this call fills the numbers and keeps
    // the mnemonics.
    EXPECT_TRUE(CTAVRO3DataStructs::FillSpeciesCodes(data.d, QString(), QStringLiteral("ZOL")));
    EXPECT_EQ(CountNumeric(data.d), 335);
    EXPECT_EQ(CountMnemonics(data.d), 87);  // mnemonics untouched
    EXPECT_EQ(data["MALUS"]->numericCode, 661);

    // A fill first clears the kind it sets. The next set has no number for ABAM, so the 5 must end
    // as 0 and not survive. The falling totals, 335 to 194 to 111, show the same clearing.
    CTAVRO3DataStructs::SetNumericCode(data["ABAM"], 5);  // typed by the user
    EXPECT_TRUE(CTAVRO3DataStructs::FillSpeciesCodes(data.d, QString(), QStringLiteral("QOBeast")));
    EXPECT_EQ(CountNumeric(data.d), 194);
    EXPECT_EQ(data["ABAM"]->numericCode, 0);
    // POAN3 has a different number in each of the two QOB sets, 753 here and 749 below, which
    // proves that each name picks its own column.
    EXPECT_EQ(data["POAN3"]->numericCode, 753);
    EXPECT_TRUE(CTAVRO3DataStructs::FillSpeciesCodes(data.d, QString(), QStringLiteral("QOBwest")));
    EXPECT_EQ(CountNumeric(data.d), 111);
    EXPECT_EQ(data["POAN3"]->numericCode, 749);

    // In each row one set name is null, so one kind is filled. A -1 count means that kind must
    // keep its previous count, and a -1 number or null mnemonic for QURU means no check of that
    // value.
    const struct {
        const char* mnemonicSet;
        const char* numericSet;
        int mnemonics, numerics;
        const char* quruMnemonic;
        int quruNumeric;
    } fills[] = {
        {"Varnek", nullptr, 126, -1, "NRO", -1},
        {nullptr, "Varnek", -1, 126, nullptr, 833},
        {"JYR-QX", nullptr, 63, -1, "RO", -1},
        {nullptr, "JYR-QX", -1, 63, nullptr, 34},
        {"JYR-QW", nullptr, 104, -1, "RO", -1},
        {nullptr, "JYR-QW", -1, 104, nullptr, 67},
        {"JYR-QV", nullptr, 87, -1, "RO", -1},
        {nullptr, "JYR-QV", -1, 87, nullptr, 75},
        {"Tavro", nullptr, 87, -1, "RO", -1},
        {nullptr, "Tavro", -1, 87, nullptr, 833},
    };
    for (const auto& f : fills) {
        // fromLatin1 turns a null pointer into a null QString, which the fill takes as no set for
        // that kind.
        const auto fill = [&f](CTAVRO3DataStructs* d) {
            return CTAVRO3DataStructs::FillSpeciesCodes(d, QString::fromLatin1(f.mnemonicSet),
                                                        QString::fromLatin1(f.numericSet));
        };
        // Counted afresh for each row because the rows work on the same object. After the first
        // row 126 mnemonics are present, and the second row must leave those 126 in place while it
        // fills the numbers.
        const int otherMnemonics = CountMnemonics(data.d);
        const int otherNumerics = CountNumeric(data.d);
        EXPECT_TRUE(fill(data.d));
        EXPECT_EQ(CountMnemonics(data.d), f.mnemonics >= 0 ? f.mnemonics : otherMnemonics);
        EXPECT_EQ(CountNumeric(data.d), f.numerics >= 0 ? f.numerics : otherNumerics);
        if (f.quruMnemonic) {
            // quru was fetched before the fills, so this relies on a fill changing the species
            // records in place and not replacing them.
            EXPECT_EQ(quru->mnemonic, QLatin1StringView(f.quruMnemonic));
        }
        if (f.quruNumeric >= 0) {
            EXPECT_EQ(quru->numericCode, f.quruNumeric);
        }
        ExpectMapsConsistent(data.d);
        EXPECT_FALSE(fill(nullptr));
    }
}

TEST(CodeSets, SetNamesAreMatchedLoosely)
{
    DataObject data;
    // Starts from no numbers, so that the 87 counted below must come from the fill.
    CTAVRO3DataStructs::ClearNumericCodes(data.d);
    EXPECT_TRUE(CTAVRO3DataStructs::FillSpeciesCodes(data.d, QString(), QStringLiteral("TAVRO")));
    EXPECT_EQ(CountNumeric(data.d), 87);
    CTAVRO3DataStructs::ClearNumericCodes(data.d);
    EXPECT_TRUE(CTAVRO3DataStructs::FillSpeciesCodes(data.d, QString(), QStringLiteral("tavro")));
    EXPECT_EQ(CountNumeric(data.d), 87);
    // Two keywords: the first in test order decides.
    EXPECT_TRUE(CTAVRO3DataStructs::FillSpeciesCodes(data.d, QString(), QStringLiteral("zol-tav")));
    // The ZOL set would have given 335 numbers, so 87 shows that the other keyword decided
    // although it stands second in the name.
    EXPECT_EQ(CountNumeric(data.d), 87);

    // With both names empty there is nothing to fill: the call returns false and the codes stay as
    // they were.
    EXPECT_FALSE(CTAVRO3DataStructs::FillSpeciesCodes(data.d, QString(), QString()));
    EXPECT_EQ(CountMnemonics(data.d), 87);
    // A name without keyword clears its kind and sets nothing.
    EXPECT_TRUE(CTAVRO3DataStructs::FillSpeciesCodes(data.d, QStringLiteral("zol"), QString()));
    // The same word fills numbers but has no mnemonics to offer, so the old mnemonics are cleared,
    // none replace them, and the call still returns true.
    EXPECT_EQ(CountMnemonics(data.d), 0);
    EXPECT_EQ(CountNumeric(data.d), 87);
    // A set without codes of the kind gives way to a later one the name holds.
    EXPECT_TRUE(
            CTAVRO3DataStructs::FillSpeciesCodes(data.d, QStringLiteral("zol jyr-qv"), QString()));
    EXPECT_EQ(CountMnemonics(data.d), 87);
    EXPECT_EQ(data["QURU"]->mnemonic, QStringLiteral("RO"));
}

TEST(CodeSets, UserMnemonicCannotRedirectARow)
{
    DataObject data;
    auto* x = data["ABAM"];
    auto* y = data["QURU"];
    // FindSpecies would now return ABAM for "QURU", because a mnemonic goes before a symbol. A
    // fill that found its species that way would give QURU's 833 to ABAM, so the rows have to be
    // matched by symbol alone.
    CTAVRO3DataStructs::SetMnemonic(x, QStringLiteral("QURU"));
    EXPECT_TRUE(CTAVRO3DataStructs::FillSpeciesCodes(data.d, QString(), QStringLiteral("ZOL")));
    EXPECT_EQ(y->numericCode, 833);
    // ABAM gets the number of its own row, even with the borrowed name still set during the fill.
    EXPECT_EQ(x->numericCode, 11);
    ExpectMapsConsistent(data.d);
}

}  // namespace
