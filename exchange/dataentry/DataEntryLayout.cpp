/*
 * Turns two constant column tables, one for Plots and one for Stand, into the names and types a
 * file of one or several stands holds. The name list and the type list of a table are filtered by
 * the same test in the same order, so entry i of one belongs to entry i of the other, provided
 * both calls get the same flags. Lookups by field index the tables directly, while header text is
 * matched through NamesAlike.
 */
#include "exchange/dataentry/DataEntryLayout.h"

#include "platform/TextUtil.h"

namespace dataentry {

namespace {

// With both flags false, STAND and Germinants drop out and six of the eight Plots columns remain.
bool holds(PlotField field, bool multiple, bool germinants)
{
    return (field != PlotField::Stand || multiple) && (field != PlotField::Germinants || germinants);
}

struct StandColumn
{
    StandField field;
    const char16_t* name;
    const char16_t* type;
    ValueKind kind;
};

// Rows must stay in StandField order, because StandColumnName and StandColumnKind use int(field)
// as the index. The null name marks the column whose header is built from the unit.
constexpr StandColumn kStandColumns[] = {
    {StandField::Stand, u"STAND", u"integer", ValueKind::Index},
    {StandField::Name, u"Stand name", u"string", ValueKind::Text},
    {StandField::Description, u"Description", u"string", ValueKind::Text},
    {StandField::PlotSize, nullptr, u"double", ValueKind::PlotSize},
    {StandField::PlotCount, u"Plot count", u"integer", ValueKind::Count},
};

}  // namespace

QStringList PlotColumnNames(bool multiple, bool germinants)
{
    QStringList names;
    for (const PlotColumn& c : kPlotColumns)
        if (holds(c.field, multiple, germinants))
            names.append(QString::fromUtf16(c.name));
    return names;
}

QStringList PlotColumnTypes(bool multiple, bool germinants)
{
    QStringList types;
    for (const PlotColumn& c : kPlotColumns)
        if (holds(c.field, multiple, germinants))
            types.append(QString::fromUtf16(c.type));
    return types;
}

const PlotColumn* PlotColumnNamed(QStringView header)
{
    for (const PlotColumn& c : kPlotColumns)
        if (NamesAlike(header, QStringView(c.name)))
            return &c;
    return nullptr;
}

// A unit of "acres" gives "Plot size (acres)"; the other fields ignore the unit.
QString StandColumnName(StandField field, const QString& unit)
{
    const StandColumn& c = kStandColumns[int(field)];
    if (!c.name)
        return QStringLiteral("Plot size (") + unit + QStringLiteral(")");
    return QString::fromUtf16(c.name);
}

ValueKind StandColumnKind(StandField field)
{
    return kStandColumns[int(field)].kind;
}

QStringList StandColumnNames(bool multiple, const QString& unit)
{
    QStringList names;
    for (const StandColumn& c : kStandColumns)
        if (c.field != StandField::Stand || multiple)
            names.append(StandColumnName(c.field, unit));
    return names;
}

QStringList StandColumnTypes(bool multiple)
{
    QStringList types;
    for (const StandColumn& c : kStandColumns)
        if (c.field != StandField::Stand || multiple)
            types.append(QString::fromUtf16(c.type));
    return types;
}

}  // namespace dataentry
