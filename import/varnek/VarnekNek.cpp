// The old fixed-column stand file: its record, code vocabulary, reader, and
// its carrying into a version-7 stand record.

#include "import/ImportProblems.h"
#include "import/ImportTables.h"
#include "import/varnek/Varnek7File.h"
#include "import/varnek/VarnekFile.h"
#include "import/varnek/VarnekText.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <climits>

namespace {

// Reads a fixed-column stand file by line number and column, fills a stand record from it, and can
// carry that record into a version-7 one. ReadNekFile turns the bytes into lines, and
// ParseNekLines takes the header first, since version, cruise types and plot counts decide how the
// rest is read. The extended, overstory and off-plot readers then run in file order, each starting
// at the line number the one before returned and sharing one Parser. CollectExoticSpecies runs
// last because it needs the finished plots. ImportOldNek does all this on a temporary record and
// copies the result over, matching species by code.
template <typename T>
bool AppendOnce(std::vector<T*>& list, T* item)
{
    // A linear search by pointer, so two entries count as the same only when they are the same
    // object; the list keeps the order of first appearance.
    if (std::find(list.begin(), list.end(), item) != list.end())
        return false;
    list.push_back(item);
    return true;
}

QString Num(int value)
{
    return QString::number(value);
}

// Drops the fraction toward zero and holds the result within int: 3.9 gives 3, -3.9 gives -3, 1e12
// gives INT_MAX. The clamp has to come before the cast, because converting an out-of-range double
// to int is undefined in C++.
int TruncToInt(double value)
{
    // Only NaN differs from itself. It is turned away here because clamping would pass it through
    // to the cast.
    if (!(value == value))
        return 0;
    return int(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

// Lines of a little-endian UTF-16 file as the old reader took them: printable
// ASCII only, CR, LF or CR LF ending a line, text after the last end dropped.
QStringList Utf16Lines(const QByteArray& bytes)
{
    QStringList lines;
    QString current;
    unsigned char lastNonZero = 0;
    // Starts at 2 to step over the byte order mark that ReadNekFile has already matched. The loop
    // goes byte by byte, so the zero high byte of each plain ASCII character simply matches no
    // branch.
    for (qsizetype i = 2; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x20 && b <= 0x7E) {
            // The CR half of CR LF has already ended the line, so an LF right after it adds
            // nothing. A lone LF ends a line itself, and CR CR gives an empty line, which keeps
            // later line numbers right.
            current += QChar(b);
        } else if (b == '\r' || (b == '\n' && lastNonZero != '\r')) {
            lines.append(current);
            current.clear();
        }
        // Zero bytes are not remembered, so in the byte sequence CR 0 LF 0 the LF still sees the
        // CR as its predecessor and the pair ends one line, not two.
        if (b != 0)
            lastNonZero = b;
    }
    return lines;
}

// Checkmark tallies (1-20) filled from the fields a-d of lines 20 to 24.
using CheckmarkLayout = int[5][4];
const CheckmarkLayout kCheckBefore50 = {
        {1, 8, 6, 5}, {0, 12, 0, 13}, {15, 14, 16, 17}, {18, 19, 20, 0}, {0, 0, 0, 0}};
const CheckmarkLayout kCheck50 = {
        {1, 6, 8, 10}, {5, 0, 12, 0}, {13, 15, 14, 16}, {17, 18, 19, 20}, {0, 0, 0, 0}};
const CheckmarkLayout kCheck51 = {
        {1, 6, 0, 2}, {3, 8, 10, 5}, {0, 0, 12, 0}, {13, 14, 16, 17}, {18, 19, 20, 0}};
const CheckmarkLayout kCheckTo601 = {
        {1, 2, 3, 4}, {6, 5, 8, 10}, {9, 7, 12, 13}, {15, 14, 16, 17}, {18, 19, 20, 0}};
const CheckmarkLayout kCheckAfter601 = {
        {1, 2, 3, 4}, {6, 5, 8, 10}, {9, 7, 12, 11}, {13, 15, 14, 16}, {17, 18, 19, 20}};

// State shared by the block readers during one parse: the lines, the record being filled, and the
// warnings gathered so far.
struct Parser
{
    // Held by reference, so the list passed to ParseNekLines must outlive the parser.
    const QStringList& lines;
    VarnekNEK_Struct* nek;
    // Reaches the caller's messages only at the end of a successful parse; the early failures
    // return their own text instead.
    QStringList warnings;

    // Line numbers count from 1, as in the file layout. A number past either end gives an empty
    // string, so the readers need no bounds check of their own.
    QString Line(int number) const
    {
        return number >= 1 && number <= lines.size() ? lines[number - 1] : QString();
    }
    // Looks a code up under the record's SpeciesCodeType, so that field must be settled before the
    // first call. Files before 5.62 have code 771 read as 711.
    VarnekSpecies* Species(QString code) const
    {
        if (nek->Version < 5.62 && code == u"771")
            code = QStringLiteral("711");
        return CVarnekFile::FindSpecies(nek->Def, nek->SpeciesCodeType, code);
    }
};

bool IsNegativeCode(const QString& line)
{
    return CVarnekFile::GetColumnInt(line, 1, 3) < 0;
}

// The extended understory block from line `current`; returns the line that ends it.
int ReadExtendedBlock(Parser& ps, int current)
{
    VarnekNEK_Struct* nek = ps.nek;
    // The plots were already made from the count in the header, so this is the highest plot number
    // a line may name.
    const int n = int(nek->UnderPlots.size());
    for (; current <= ps.lines.size(); ++current) {
        const QString line = ps.Line(current);
        if (IsNegativeCode(line))
            break;
        QString code = CVarnekFile::GetColumnText(line, 1, 3);
        const int p = CVarnekFile::GetColumnInt(line, 4, 7);
        const QString value = CVarnekFile::GetColumnText(line, 8, 11);
        // Three alternative codes are renamed before matching, so the branches below and the
        // setters need to know only TWI, LWI and LWC.
        if (code == u"WSP")
            code = QStringLiteral("TWI");
        else if (code == u"SHS")
            code = QStringLiteral("LWI");
        else if (code == u"SHC")
            code = QStringLiteral("LWC");
        if (p > n) {
            ps.warnings << QStringLiteral("Invalid extended regeneration plot: ") + Num(p)
                                   + QStringLiteral(", number of understory plots= ") + Num(n);
            continue;
        }
        // Together with the check above this keeps p within 1 to n, which the index p - 1 below
        // relies on. A rejected line costs a warning and the reading goes on.
        if (p < 1) {
            ps.warnings << QStringLiteral("Invalid extended regeneration plot: ") + Num(p);
            continue;
        }
        VarnekNEK_UnderPlot_Struct* plot = nek->UnderPlots[p - 1].get();
        // The comma ties the match to the end of a listed code. The setter called afterwards
        // compares the whole code again before it stores anything.
        const QString probe = code + u',';
        if (QStringLiteral("BCR, YPR, NOK, EOK, COK, ODR, CNF, GRP, ").contains(probe)) {
            // Stems the user counted, through the one conversion, read as written.
            CellValue v = ReadValueAsWritten(ValueKind::Count, value);
            v.number = std::max(v.number, 0.0);  // as the plot's repair makes it
            if (!v.Plain())
                ps.warnings << ValueWarning(QStringLiteral("Line %1: ").arg(current), code, ValueKind::Count, v);
            CVarnekFile::SetUnderPlotValue(plot, v.Int(), code);
        } else if (QStringLiteral("DUF, ROC, WET, ").contains(probe)) {
            // These three are flags: the setter stores true for any value other than zero, so 1
            // and 2 have the same effect.
            CVarnekFile::SetUnderPlotValue(plot, ReadLeadingInt(value), code);
        } else if (QStringLiteral("GRS, LWC, FRN, TOH, ").contains(probe)) {
            CVarnekFile::SetUnderPlotValue(plot, ParseDoublePrefix(value), code);
        } else if (QStringLiteral("RSD, SAP, TWI, LWI, NNS, ").contains(probe)) {
            // Applies to NNS too, where a species that is found but not exotic is left out of the
            // plot's list without a warning.
            if (VarnekSpecies* sp = ps.Species(value))
                CVarnekFile::SetUnderPlotSpecies(plot, sp, code);
            else
                ps.warnings << QStringLiteral("Invalid species '") + value
                                       + QStringLiteral("' in extended regeneration plot ")
                                       + Num(p) + QStringLiteral(" for code '") + code + u'\'';
        } else if (code == u"WDY") {
            // WDY is taken only from version 5.1 files, where it sets the same field as TWI; in
            // other versions the line is passed over without a warning.
            if (nek->Version != 5.1)
                continue;
            if (VarnekSpecies* sp = ps.Species(value))
                plot->TWI = sp;
            else
                ps.warnings << QStringLiteral("Invalid species '") + value
                                       + QStringLiteral("' in extended regeneration plot ")
                                       + Num(p) + QStringLiteral(" for code 'WDY' (TWI)");
        } else if (code == u"L&R") {
            // One value feeds two fields: as a number it picks a cover of 35 below 3 and 65 from 3
            // up, so 2 gives 35 and 3 gives 65, and as a species code it sets LWI.
            plot->LWC = ReadLeadingInt(value) < 3 ? 35.0 : 65.0;
            plot->LWI = ps.Species(value);
        } else if (code == u"LMI") {
            // The code alone sets all three flags; the value column is not looked at.
            plot->DUF = plot->ROC = plot->WET = true;
        } else {
            ps.warnings << QStringLiteral("unknown extended understory code '") + code
                                   + QStringLiteral("' in extended regeneration plot ") + Num(p);
        }
    }
    return current;
}

// The overstory block from line `current`; returns the line after its end line.
int ReadOverstoryBlock(Parser& ps, int current)
{
    VarnekNEK_Struct* nek = ps.nek;
    // The extended block stops on its own end line without consuming it. Without this step that -1
    // would be taken as the end of the overstory block and no tree would be read.
    if (CVarnekFile::GetColumnText(ps.Line(current), 1, 3) == u"-1")
        ++current;
    // Decided by the wording of the cruise type's text in the code table, so changing that text
    // changes how a blank amount is read below.
    const bool counts = CVarnekFile::GetStringForCode(QStringLiteral("over cruise"),
                                                      nek->OverCruiseType)
                                .contains(u"counts recorded");
    std::vector<std::unique_ptr<VarnekNEK_Tree_Struct>> pending;
    // Counts the plot lines passed so far, whether or not their number was valid; it also numbers
    // the block in species warnings.
    int plotLines = 0;
    for (; current <= ps.lines.size(); ++current) {
        const QString line = ps.Line(current);
        const QString code = CVarnekFile::GetColumnText(line, 1, 3);
        if (code == u"-1")
            return current + 1;
        if (code == u"0") {
            int k = CVarnekFile::GetColumnInt(line, 4, 5);
            // Version 4.0 files may leave the plot number out, and plots are then numbered by
            // position: after two plot lines, the third gets 2 + 1 = 3.
            if (nek->Version == 4.0 && k == 0)
                k = plotLines + 1;
            // Trees under a plot number outside the header's count are dropped by the clear below,
            // so they cannot slip into the next plot.
            if (k >= 1 && k <= int(nek->OverPlots.size())) {
                VarnekNEK_OverPlot_Struct* plot = nek->OverPlots[k - 1].get();
                for (auto& tree : pending) {
                    // Ownership moves to the plot, and Owner is the way back to it, so it is set
                    // before the pointer is moved away.
                    tree->Owner = plot;
                    plot->Trees.push_back(std::move(tree));
                }
            }
            pending.clear();
            ++plotLines;
            continue;
        }
        auto tree = std::make_unique<VarnekNEK_Tree_Struct>();
        // Numbers restart at 1 for each plot because the pending list is emptied at each plot
        // line.
        tree->Number = int(pending.size()) + 1;
        tree->Species = ps.Species(code);
        tree->Dbh = CVarnekFile::GetColumnDouble(line, 4, 5);
        tree->Quality = CVarnekFile::GetColumnInt(line, 6, 6);
        const QString amount = CVarnekFile::GetColumnText(line, 7, 12);
        // A blank amount means one stem in a cruise that records counts, and 0 where the field
        // holds something else. Which meaning applies is worked out again from the cruise type in
        // ImportOldNek.
        tree->CountOrHeight = amount.isEmpty() ? (counts ? 1.0 : 0.0) : ParseDoublePrefix(amount);
        tree->Grade = CVarnekFile::GetColumnInt(line, 13, 13);
        tree->Defect = CVarnekFile::GetColumnInt(line, 14, 14);
        tree->Crown = CVarnekFile::GetColumnInt(line, 15, 15);
        tree->Column16 = CVarnekFile::GetColumnInt(line, 16, 16);
        // A tree with an unknown code is warned about but kept with a null Species, so later code
        // must check for null.
        if (!tree->Species)
            ps.warnings << QStringLiteral("Invalid species '") + code
                                   + QStringLiteral("' in overstory block ") + Num(plotLines + 1);
        pending.push_back(std::move(tree));
    }
    return current;
}

// Reads species lines up to the end line or the last line. Only species flagged exotic are stored;
// a 1 in column 5 puts one on the off-plot list, a 1 in column 7 on the near-stand list, and both
// may be set.
void ReadOffPlotBlock(Parser& ps, int current)
{
    for (; current <= ps.lines.size(); ++current) {
        const QString line = ps.Line(current);
        // Compares the whole line, so the leading space counts here, unlike in the other blocks,
        // which look at columns 1-3.
        if (line == u" -1")
            break;
        const QString code = CVarnekFile::GetColumnText(line, 1, 3);
        VarnekSpecies* sp = ps.Species(code);
        if (!sp)
            ps.warnings << QStringLiteral("Invalid species '") + code
                                   + QStringLiteral("' in off-plot NNIS block");
        else if (!sp->Exotic)
            ps.warnings << QStringLiteral("Off-plot species '") + sp->SearchName
                                   + QStringLiteral("' not flagged as exotic for this DEF file.");
        else
            CVarnekFile::AddStandInvasive(ps.nek, sp, CVarnekFile::GetColumnInt(line, 5, 5) == 1,
                                          CVarnekFile::GetColumnInt(line, 7, 7) == 1);
    }
}

}  // namespace

// The caller owns the result and releases it with FreeNek. The definition is only pointed to and
// is released separately, as ImportOldNek does.
VarnekNEK_Struct* CVarnekFile::CreateNek(VarnekDEF_Struct* def)
{
    auto* nek = new VarnekNEK_Struct;
    nek->Def = def;
    nek->SpeciesCodeType = def ? def->SpeciesCodeType : 1;
    const QDate today = Today();
    nek->TallyMonth = today.month();
    nek->TallyYear = today.year();
    nek->SiteSpecies = FindSpecies(def, SpeciesKindCode, QStringLiteral("QUVE"));
    return nek;
}

void CVarnekFile::FreeNek(VarnekNEK_Struct* nek)
{
    delete nek;
}

// With a record, the record owns the plot and the returned pointer is just a view that stays valid
// as the list grows, since the list holds pointers. Without one, the caller owns the plot and must
// delete it.
VarnekNEK_OverPlot_Struct* CVarnekFile::NewOverPlot(VarnekNEK_Struct* nek)
{
    auto plot = std::make_unique<VarnekNEK_OverPlot_Struct>();
    plot->Owner = nek;
    if (!nek)
        return plot.release();
    nek->OverPlots.push_back(std::move(plot));
    // Set after the append, so the first plot gets number 1 and Number - 1 is its index.
    nek->OverPlots.back()->Number = int(nek->OverPlots.size());
    return nek->OverPlots.back().get();
}

VarnekNEK_UnderPlot_Struct* CVarnekFile::NewUnderPlot(VarnekNEK_Struct* nek)
{
    auto plot = std::make_unique<VarnekNEK_UnderPlot_Struct>();
    plot->Owner = nek;
    if (!nek)
        return plot.release();
    nek->UnderPlots.push_back(std::move(plot));
    nek->UnderPlots.back()->Number = int(nek->UnderPlots.size());
    return nek->UnderPlots.back().get();
}

bool CVarnekFile::SetUnderPlotValue(VarnekNEK_UnderPlot_Struct* plot, int value,
                                    const QString& code)
{
    // The cast picks the double overload, which holds the only code table; without it this method
    // would call itself. A double represents every 32-bit int exactly, so nothing is lost.
    return SetUnderPlotValue(plot, double(value), code);
}

// Finds the field through tables of code and member pointer, split by field type: counts are
// truncated to int, covers stored as given, flags set for any nonzero value. Returns false for a
// null plot or a code in none of the tables, leaving the plot unchanged.
bool CVarnekFile::SetUnderPlotValue(VarnekNEK_UnderPlot_Struct* plot, double value,
                                    const QString& code)
{
    if (!plot)
        return false;
    const struct
    {
        const char* code;
        int VarnekNEK_UnderPlot_Struct::*field;
    } ints[] = {{"BCR", &VarnekNEK_UnderPlot_Struct::BCR}, {"YPR", &VarnekNEK_UnderPlot_Struct::YPR},
                {"NOK", &VarnekNEK_UnderPlot_Struct::NOK}, {"EOK", &VarnekNEK_UnderPlot_Struct::EOK},
                {"COK", &VarnekNEK_UnderPlot_Struct::COK}, {"ODR", &VarnekNEK_UnderPlot_Struct::ODR},
                {"CNF", &VarnekNEK_UnderPlot_Struct::CNF}, {"GRP", &VarnekNEK_UnderPlot_Struct::GRP}};
    for (const auto& f : ints) {
        if (code == QLatin1StringView(f.code)) {
            plot->*f.field = TruncToInt(value);
            return true;
        }
    }
    const struct
    {
        const char* code;
        double VarnekNEK_UnderPlot_Struct::*field;
    } reals[] = {{"GRS", &VarnekNEK_UnderPlot_Struct::GRS}, {"LWC", &VarnekNEK_UnderPlot_Struct::LWC},
                 {"FRN", &VarnekNEK_UnderPlot_Struct::FRN}, {"TOH", &VarnekNEK_UnderPlot_Struct::TOH}};
    for (const auto& f : reals) {
        if (code == QLatin1StringView(f.code)) {
            plot->*f.field = value;
            return true;
        }
    }
    const struct
    {
        const char* code;
        bool VarnekNEK_UnderPlot_Struct::*field;
    } flags[] = {{"DUF", &VarnekNEK_UnderPlot_Struct::DUF}, {"ROC", &VarnekNEK_UnderPlot_Struct::ROC},
                 {"WET", &VarnekNEK_UnderPlot_Struct::WET}};
    for (const auto& f : flags) {
        if (code == QLatin1StringView(f.code)) {
            plot->*f.field = value != 0.0;
            return true;
        }
    }
    return false;
}

// A null species clears the four single-species fields. For NNS the result is true even if the
// species was not added, so it tells only that the code was known.
bool CVarnekFile::SetUnderPlotSpecies(VarnekNEK_UnderPlot_Struct* plot, VarnekSpecies* sp,
                                      const QString& code)
{
    if (!plot)
        return false;
    if (code == u"RSD")
        plot->RSD = sp;
    else if (code == u"SAP")
        plot->SAP = sp;
    else if (code == u"TWI")
        plot->TWI = sp;
    else if (code == u"LWI")
        plot->LWI = sp;
    else if (code == u"NNS")
        AddUnderPlotInvasive(plot, sp);
    else
        return false;
    return true;
}

// True means the species is on the plot's list afterwards, including when it was there already;
// null or non-exotic species are refused.
bool CVarnekFile::AddUnderPlotInvasive(VarnekNEK_UnderPlot_Struct* plot, VarnekSpecies* sp)
{
    if (!plot || !sp || !sp->Exotic)
        return false;
    AppendOnce(plot->Invasive, sp);
    return true;
}

// The species must not be null, as it goes into the lists unchecked. With neither flag set nothing
// is added and the result is still true.
bool CVarnekFile::AddStandInvasive(VarnekNEK_Struct* nek, VarnekSpecies* sp, bool offPlot,
                                   bool nearStand)
{
    if (!nek)
        return false;
    if (offPlot)
        AppendOnce(nek->OffPlotInvasive, sp);
    if (nearStand)
        AppendOnce(nek->NearStandInvasive, sp);
    return true;
}

// Puts exotic species met elsewhere in the record on the invasive lists: overstory trees go to the
// off-plot list, dominant understory species to their own plot's list.
bool CVarnekFile::CollectExoticSpecies(VarnekNEK_Struct* nek)
{
    if (!nek)
        return false;
    const bool extended = nek->UnderCruiseType == 2;
    // Filled before the last loop adds to the plots, so it holds only what the plots listed on
    // entry. Moving that loop up would keep more overstory species off the off-plot list.
    QSet<VarnekSpecies*> onPlots;  // in some understory plot's invasive list
    if (extended) {
        for (const auto& u : nek->UnderPlots)
            onPlots.unite(QSet<VarnekSpecies*>(u->Invasive.begin(), u->Invasive.end()));
    }
    for (const auto& plot : nek->OverPlots) {
        for (const auto& tree : plot->Trees) {
            VarnekSpecies* sp = tree->Species;
            if (sp && sp->Exotic && !onPlots.contains(sp))
                AppendOnce(nek->OffPlotInvasive, sp);
        }
    }
    if (extended) {
        for (const auto& u : nek->UnderPlots) {
            // Null entries are common here, as a plot need not name all four; AddUnderPlotInvasive
            // turns them away along with non-exotic species.
            for (VarnekSpecies* sp : {u->RSD, u->SAP, u->LWI, u->TWI})
                AddUnderPlotInvasive(u.get(), sp);
        }
    }
    return true;
}

// Sorts the free-form key into categories by the words it contains, then looks the code up in each
// matching category. An unknown key, or a code without text, gives an empty string.
QString CVarnekFile::GetStringForCode(const QString& key, int code)
{
    const QString k = AsciiLower(key);
    const auto has = [&k](const char* x) { return k.contains(QLatin1StringView(x)); };
    // Searching from position 1 means the word must not open the key: "over cruise" passes for
    // "cruise", while "cruise over" does not.
    const auto after = [&k](const char* x) { return k.indexOf(QLatin1StringView(x), 1) > 0; };
    const bool prescription = has("prescr") || has("rx");
    // The position in this array is the category number used in the first column of the text
    // table, so entries cannot be reordered or removed without changing the table. Slot 0 is
    // unused.
    const bool category[35] = {
            false,
            has("sp") && has("code"),
            has("dbh"),
            has("month"),
            has("ov") && after("cruise"),
            (has("und") || has("tavro")) && after("cruise"),
            (has("und") || has("tavro")) && after("size"),
            has("cov"),
            has("site") && has("cl"),
            has("topo"),
            has("oper"),
            has("access"),
            has("water"),
            has("silv"),
            has("manage"),
            has("deer"),
            has("oak"),
            has("tavro") && has("intend"),
            has("forest") && !has("desire") && !prescription,
            has("size") && has("class"),
            has("forest") && (has("desire") || prescription),
            has("resid"),
            has("qual"),
            has("grade"),
            has("defect"),
            has("crown"),
            has("wild"),
            has("log") || has("rule"),
            has("include"),
            has("sm") || has("maple"),
            has("equat"),
            prescription && has("type") && !has("forest"),
            prescription && has("treat"),
            has("report"),
            has("prior"),
    };
    // category -> code -> text; "other" stands for every code not listed.
    static const QHash<int, QHash<QString, QString>> texts = [] {
        QHash<int, QHash<QString, QString>> map;
        const TsvTable& t = ImportTables::Table("varnek_code_texts");
        for (const QStringList& r : t.rows)
            map[r[0].toInt()].insert(r[1], r[2]);
        return map;
    }();
    QString result;
    const QString codeText = QString::number(code);
    // There is no break, so when a key matches several categories the highest one with a text
    // wins: "under size class" matches 6 and 19, and 19 decides if it has a text for the code.
    for (int c = 1; c < 35; ++c) {
        if (!category[c])
            continue;
        const QHash<QString, QString>& byCode = texts.value(c);
        const auto it = byCode.constFind(codeText);
        if (it != byCode.constEnd())
            result = it.value();
        else if (byCode.contains(QStringLiteral("other")))
            result = byCode.value(QStringLiteral("other"));
    }
    return result;
}

// An empty path opens the file chooser, and cancelling that returns false without a message. The
// other failures here add their reason when messages is given.
bool CVarnekFile::ReadNekFile(VarnekNEK_Struct* nek, QStringList* messages, const QString& given)
{
    if (!nek)
        return false;
    const QString path = given.isEmpty() ? ChooseNekFile(QString(), true) : given;
    if (path.isEmpty())
        return false;
    auto fail = [messages](const char* text) {
        if (messages)
            messages->append(QString::fromLatin1(text));
        return false;
    };
    // For a link, exists() reports on its target, so a dangling link would look like a missing
    // file. Letting links through leaves it to the read below to report the reason.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return fail("Could not open file for import, does it exist?");
    QStringList lines;
    QByteArray bytes;
    QString why;
    if (!ReadFileBytes(path, kMaxImportFileSize, &bytes, &why)) {
        if (messages)
            messages->append(CannotReadText(QStringLiteral("The file could not be opened"), path, why));
        return false;
    }
    // These two bytes are the UTF-16 little-endian byte order mark; a file without them is decoded
    // as ANSI text.
    if (bytes.startsWith("\xFF\xFE"))
        lines = Utf16Lines(bytes);
    else
        lines = SplitTextLines(DecodeAnsi(bytes));
    if (lines.isEmpty())
        return fail("The file is empty");
    nek->FilePath = path;
    return ParseNekLines(&lines, nek, messages);
}

// Expects a fresh record such as CreateNek makes, because plots are appended to those already
// there. A failure returns before any field but Version is changed; bad data further on only adds
// warnings.
bool CVarnekFile::ParseNekLines(const QStringList* lines, VarnekNEK_Struct* nek,
                                QStringList* messages)
{
    if (!nek || !lines)
        return false;
    nek->Version = 0.0;
    auto fail = [messages](const QString& text) {
        if (messages)
            messages->append(text);
        return false;
    };
    if (lines->isEmpty())
        return fail(QStringLiteral("Non-existing file or no file contents"));
    Parser ps{*lines, nek, {}};
    const QString first = ps.Line(1);
    const bool v = first.startsWith(u'V') || first.startsWith(u'v');
    // A leading V shifts the number one column right: "V5.62" is read from columns 2-5, "5.62"
    // from columns 1-4.
    nek->Version = v ? GetColumnDouble(first, 2, 5) : GetColumnDouble(first, 1, 4);
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(nek->Version >= 4.0))
        return fail(QStringLiteral("Invalid file or version less than 4.0"));
    const double version = nek->Version;
    // The header, the checkmark lines, line 25 after 5.0, and the line where the blocks begin.
    if (lines->size() < (version > 5.0 ? 26 : 25))
        return fail(QStringLiteral("The file ends before its stand header is complete"));

    nek->OwnerAgency = GetColumnText(ps.Line(3), 1, 16);
    nek->ForestProperty = GetColumnText(ps.Line(4), 1, 16);
    nek->CountyDistrict = GetColumnText(ps.Line(5), 1, 16);
    nek->CompartmentUnit = GetColumnText(ps.Line(6), 1, 6);
    nek->Stand = GetColumnText(ps.Line(6), 7, 12);
    nek->Remarks.clear();
    // The five remark lines are joined with nothing put between them.
    for (int l = 7; l <= 11; ++l)
        nek->Remarks += GetColumnText(ps.Line(l), 1, 16);

    const QString l12 = ps.Line(12);
    nek->SpeciesCodeType = GetColumnInt(l12, 1, 1);
    nek->DbhSizeClasses = GetColumnInt(l12, 2, 2);
    nek->TallyMonth = GetColumnInt(l12, 3, 4);
    nek->TallyYear = GetColumnInt(l12, 5, 8);
    nek->OverCruiseType = GetColumnInt(l12, 9, 9);
    const int overPlots = GetColumnInt(l12, 10, 12);
    const QDate today = Today();
    if (nek->SpeciesCodeType == 0)
        ps.warnings << QStringLiteral("missing species code type, defaults to 3 (QOB)");
    if (nek->DbhSizeClasses == 0)
        ps.warnings << QStringLiteral("missing dbh size classes, defaults to 1 (1-inch)");
    if (nek->TallyMonth == 0)
        ps.warnings << QStringLiteral("missing tally month, defaults to current month");
    if (nek->TallyYear == 0)
        ps.warnings << QStringLiteral("missing tally year, defaults to current year");
    if (nek->OverCruiseType == 0)
        ps.warnings << QStringLiteral("missing overstory cruise type, defaults to 7 (prism)");
    if (nek->SpeciesCodeType == 0)
        nek->SpeciesCodeType = 3;
    if (nek->DbhSizeClasses == 0)
        nek->DbhSizeClasses = 1;
    if (nek->TallyMonth == 0)
        nek->TallyMonth = today.month();
    if (nek->TallyYear == 0)
        nek->TallyYear = today.year();
    if (nek->OverCruiseType == 0)
        nek->OverCruiseType = 7;
    // The plots are made now, empty, because the overstory block only fills plots that already
    // exist.
    for (int i = 0; i < overPlots; ++i)
        NewOverPlot(nek);
    if (nek->DbhSizeClasses == 3 && version < 6.01)
        nek->DbhSizeClasses = 1;
    if (nek->TallyYear >= 1 && nek->TallyYear <= 99) {
        const int y = today.year(), century = y - y % 100;
        // Picks the latest matching year that is not in the future: if today is in 2031, 31 gives
        // 2031 and 98 gives 2000 + 98 - 100 = 1998. A year of 0 was already replaced by the
        // current one above.
        nek->TallyYear = century + nek->TallyYear - (nek->TallyYear > y % 100 ? 100 : 0);
        ps.warnings << QStringLiteral("two-digit tally year, set to ") + Num(nek->TallyYear);
    }

    const QString l13 = ps.Line(13);
    nek->OverPlotSize = GetColumnDouble(l13, 1, 6);
    nek->UnderCruiseType = GetColumnInt(l13, 7, 7);
    const int underPlots = GetColumnInt(l13, 8, 10);
    nek->UnderPlotSize = GetColumnInt(l13, 11, 11);
    if (nek->OverPlotSize == 0.0) {
        ps.warnings << QStringLiteral("missing overstory BAF, defaults to 10");
        nek->OverPlotSize = 10.0;
    }
    if (nek->UnderCruiseType == 0) {
        ps.warnings << QStringLiteral("missing understory cruise type, defaults to 2 (Extended)");
        nek->UnderCruiseType = 2;
    }
    if (nek->UnderPlotSize == 0) {
        ps.warnings << QStringLiteral("missing understory plot size, defaults to 1 (6-ft radius)");
        nek->UnderPlotSize = 1;
    }
    // A checkmark cruise has tallies for the whole stand, so only its plot count is kept, in slot
    // 0, and no plots are made. The default type must be set before this test.
    if (nek->UnderCruiseType == 1)
        nek->Checkmark[0] = underPlots;
    else
        for (int i = 0; i < underPlots; ++i)
            NewUnderPlot(nek);

    const QString l14 = ps.Line(14), l15 = ps.Line(15);
    nek->StandAcres = GetColumnDouble(l14, 1, 6);
    nek->StandAge = GetColumnInt(l14, 7, 9);
    // An age of 200 or more sets the flag even when column 10 does not.
    nek->AgeFlag = GetColumnInt(l14, 10, 10) == 1 || nek->StandAge >= 200;
    nek->SiteCodeA = GetColumnInt(l15, 1, 1);
    nek->SiteCodeB = GetColumnInt(l15, 2, 3);
    nek->SiteCodeC = GetColumnInt(l15, 4, 7);
    nek->SiteClass = GetColumnInt(l15, 8, 9);
    nek->SiteSpecies = ps.Species(GetColumnText(l15, 10, 12));
    nek->SiteIndex = GetColumnInt(l15, 13, 15);
    if (nek->SiteIndex == 0) {
        // Without a site index one is derived from the class: 80 for class 1, 65 for 2, 50 for 3.
        // A class outside 1-3 becomes 2 and so gives 65. The species read from the line is
        // replaced as well, so that index and species belong together.
        if (nek->SiteClass < 1 || nek->SiteClass > 3)
            nek->SiteClass = 2;
        nek->SiteIndex = nek->SiteClass == 1 ? 80 : nek->SiteClass == 2 ? 65 : 50;
        nek->SiteSpecies = FindSpecies(nek->Def, SpeciesKindCode, QStringLiteral("QUVE"));
    }
    if (nek->SiteIndex > 0 && !nek->SiteSpecies)
        ps.warnings << QStringLiteral("missing or invalid site index species");

    const QString l16 = ps.Line(16), l17 = ps.Line(17), l18 = ps.Line(18), l19 = ps.Line(19);
    nek->HtAdj = GetColumnDouble(l16, 1, 4);
    if (nek->HtAdj == 0.0)
        nek->HtAdj = 1.0;
    nek->Elevation = GetColumnDouble(l16, 9, 12);
    nek->Aspect = GetColumnDouble(l16, 13, 15);
    // Slope has two columns before version 5.5 and three from then on; reading three from an older
    // file would take in a column that is not part of it.
    nek->Slope = GetColumnDouble(l17, 1, version < 5.5 ? 2 : 3);
    nek->TopoPosition = GetColumnInt(l17, 4, 4);
    nek->Operability = GetColumnInt(l17, 5, 5);
    nek->Access = GetColumnInt(l17, 6, 6);
    nek->Line17Code = GetColumnInt(l17, 7, 7);
    // Three fields of three columns each: 1-3, 4-6 and 7-9.
    for (int i = 0; i < 3; ++i)
        nek->Line18Values[i] = GetColumnDouble(l18, 1 + 3 * i, 3 + 3 * i);
    nek->Line18Code = GetColumnInt(l18, 10, 10);
    nek->Line19Code1 = GetColumnInt(l19, 1, 1);
    nek->Line19Code2 = GetColumnInt(l19, 2, 2);
    nek->DeerImpact = GetColumnInt(l19, 3, 3);
    nek->Line19Code4 = GetColumnInt(l19, 4, 4);
    nek->Line19Code5 = GetColumnInt(l19, 5, 5);
    nek->Line19Code6 = GetColumnInt(l19, 6, 6);
    nek->Line19Code7 = GetColumnInt(l19, 7, 7);
    // Up to version 5.1 the value just read from column 6 is overridden, with 2 for 5.1 and 1 for
    // anything older, so these lines must follow the read.
    if (version == 5.1)
        nek->Line19Code6 = 2;
    else if (version < 5.1)
        nek->Line19Code6 = 1;

    int current = version > 5.0 ? 26 : 25;
    if (nek->UnderCruiseType == 1) {
        const CheckmarkLayout& layout = version < 5.0    ? kCheckBefore50
                                        : version == 5.0 ? kCheck50
                                        : version == 5.1 ? kCheck51
                                        : version <= 6.01 ? kCheckTo601
                                                          : kCheckAfter601;
        for (int l = 0; l < 5; ++l) {
            const QString line = ps.Line(20 + l);
            for (int f = 0; f < 4; ++f) {
                // Field f covers columns 1 + 4f to 4 + 4f, so f = 2 reads columns 9-12. Skipping
                // layout entries of 0 also protects slot 0, which holds the plot count.
                if (layout[l][f] > 0)
                    nek->Checkmark[layout[l][f]] = GetColumnInt(line, 1 + 4 * f, 4 + 4 * f);
            }
        }
    }
    if (nek->UnderCruiseType == 2 && !nek->UnderPlots.empty()) {
        // Extended lines end at column 11 while tree lines can run to 16, so in files before 5.62
        // a first line of 12 characters or more means the overstory block starts right here.
        const bool noBlock = version < 5.62 && ps.Line(current).size() >= 12;
        if (!noBlock)
            current = ReadExtendedBlock(ps, current);
    }
    // The order follows the file: each reader needs the position the previous one returned.
    current = ReadOverstoryBlock(ps, current);
    ReadOffPlotBlock(ps, current);
    CollectExoticSpecies(nek);
    if (messages)
        messages->append(ps.warnings);
    return true;
}

// Reads the old file into a temporary record and definition, then copies it field by field into
// nek. If the read fails, none of the fields below are copied, but ValidateNek still runs.
bool CVarnek7File::ImportOldNek(Varnek7NEK_Struct* nek, QStringList* messages, const QString& path)
{
    if (path.isEmpty() || !nek)
        return false;
    VarnekDEF_Struct* oldDef = CVarnekFile::CreateDefaultDef(QString());
    VarnekNEK_Struct* old = CVarnekFile::CreateNek(oldDef);
    // Codes of the file resolve through the version-7 mnemonics and local codes.
    for (const auto& sp : oldDef->Species) {
        // Must happen before the file is read, since species codes are resolved while parsing and
        // the old definition has to know the version-7 mnemonics and local codes by then.
        const Varnek7Species* sp7 = FindSpecies(nek->Def, SpeciesKindCode, sp->Code);
        if (!sp7)
            continue;
        sp->Mnemonic = sp7->Mnemonic;
        sp->LocalCode = sp7->LocalCode;
        // Empty mnemonics and local codes of 0 or less stay out of the lookup maps, where they
        // would match blank or missing codes.
        if (!sp->Mnemonic.isEmpty())
            oldDef->MnemonicMap.insert(sp->Mnemonic, sp.get());
        if (sp->LocalCode > 0)
            oldDef->LocalCodeMap.insert(sp->LocalCode, sp.get());
    }
    const bool ok = CVarnekFile::ReadNekFile(old, messages, path);
    if (ok) {
        // Finds the version-7 species with the same code. Old species pointers must not be stored
        // in nek, because their definition is freed at the end of this method.
        auto v7 = [nek](const VarnekSpecies* sp) -> Varnek7Species* {
            return sp ? FindSpecies(nek->Def, SpeciesKindCode, sp->Code) : nullptr;
        };
        nek->FilePath = path;
        nek->OwnerAgency = old->OwnerAgency;
        nek->ForestProperty = old->ForestProperty;
        nek->CountyDistrict = old->CountyDistrict;
        nek->CompartmentUnit = old->CompartmentUnit;
        nek->Stand = old->Stand;
        nek->Remarks = old->Remarks;
        nek->DbhSizeClasses = old->DbhSizeClasses;
        nek->TallyMonth = old->TallyMonth;
        nek->TallyYear = old->TallyYear;
        const int oc = old->OverCruiseType;
        // Cruise types 1, 2, 3 and 7 become 2 and the rest become 5. The old number is kept in oc
        // because the tree loop still needs it.
        nek->OverCruiseType = oc == 1 || oc == 2 || oc == 3 || oc == 7 ? 2 : 5;
        nek->OverPlotSize = old->OverPlotSize;
        nek->UnderCruiseType = 2;
        // The type is set to 2 regardless, and the message tells the user why understory data may
        // be absent: a checkmark cruise has no plots to carry over.
        if (old->UnderCruiseType != 2 && messages)
            messages->append(QStringLiteral("understory cruise type= ")
                             + CVarnekFile::GetStringForCode(QStringLiteral("under cruise"),
                                                             old->UnderCruiseType)
                             + QStringLiteral(", only Extended understory data can be imported "
                                              "from old NEK files"));
        nek->UnderPlotSize = old->UnderPlotSize;
        nek->StandAcres = old->StandAcres;
        nek->StandAge = old->StandAge;
        nek->SiteClass = old->SiteClass;
        nek->SiteSpecies = v7(old->SiteSpecies);
        nek->SiteIndex = old->SiteIndex;
        nek->HtAdj = old->HtAdj;
        nek->Elevation = old->Elevation;
        nek->Aspect = old->Aspect;
        nek->Slope = old->Slope;
        nek->TopoPosition = old->TopoPosition;
        nek->Operability = old->Operability;
        nek->Access = old->Access;
        nek->DeerImpact = old->DeerImpact;
        if (nek->Stand.isEmpty())
            nek->Stand = VarnekText::FileTitle(path);

        // Plots already in nek are dropped, so the result holds those of the file and not a mix of
        // both.
        nek->OverPlots.clear();
        // For these cruise types the shared tree field is a height, for the others a count. An
        // amount of 65 in cruise type 7 becomes Count 1 and Height 65; an amount of 3 in type 2
        // becomes Count 3 and Height 0.
        const bool heights = oc == 1 || oc == 4 || oc == 7 || oc == 8;
        for (const auto& op : old->OverPlots) {
            Varnek7NEK_OverPlot_Struct* plot = NewOverPlot(nek);
            plot->Number = op->Number;
            for (const auto& ot : op->Trees) {
                Varnek7NEK_Tree_Struct* tree = NewTree(plot);
                tree->Number = ot->Number;
                tree->Dbh = ot->Dbh;
                tree->Quality = ot->Quality;
                tree->Grade = ot->Grade;
                tree->Defect = ot->Defect;
                tree->Crown = ot->Crown;
                tree->Species = v7(ot->Species);
                tree->Count = heights ? 1.0 : ot->CountOrHeight;
                tree->Height = heights ? ot->CountOrHeight : 0.0;
            }
        }
        nek->UnderPlots.clear();
        for (const auto& ou : old->UnderPlots) {
            Varnek7NEK_UnderPlot_Struct* plot = NewUnderPlot(nek);
            plot->Number = ou->Number;
            plot->BlackCherry = ou->BCR;
            plot->YellowPoplar = ou->YPR;
            plot->Conifer = ou->CNF;
            plot->NewOak = ou->NOK;
            plot->CompetitiveOak = ou->COK;
            plot->EstablishedOak = ou->EOK;
            plot->OtherDesirables = ou->ODR;
            plot->Grapevines = ou->GRP;
            plot->LowWoody = ou->LWC;
            plot->Fern = ou->FRN;
            plot->Grass = ou->GRS;
            plot->Duff = ou->DUF;
            plot->Rocky = ou->ROC;
            plot->Wet = ou->WET;
            plot->ResidualSpecies = v7(ou->RSD);
            plot->SaplingSpecies = v7(ou->SAP);
            plot->TallWoodySpecies = v7(ou->TWI);
            plot->LowWoodySpecies = v7(ou->LWI);
            for (const VarnekSpecies* sp : ou->Invasive)
                AddNnsSpecies(plot, v7(sp));
        }
        nek->NnisOffPlot.clear();
        nek->NnisNearStand.clear();
        // The two lists are carried over in separate passes, each setting only its own flag, so a
        // species on both lists is passed twice.
        for (const VarnekSpecies* sp : old->OffPlotInvasive)
            AddNnisSpecies(nek, v7(sp), true, false);
        for (const VarnekSpecies* sp : old->NearStandInvasive)
            AddNnisSpecies(nek, v7(sp), false, true);
    }
    // Reached after a failed read as well, so both temporaries are released on either outcome.
    CVarnekFile::FreeDef(oldDef);
    CVarnekFile::FreeNek(old);
    ValidateNek(nek);
    return ok;
}
