// Area units and number lists.

#include "model/BuiltinTable.h"
#include "model/DataStructs.h"

#include "platform/TextUtil.h"

#include <cmath>

namespace {

const double kPi = 3.14159265359;

struct AreaUnit
{
    QString name;
    QString abbreviation;
    QString kind;  // "base", "factor" or "radius"
    double value = 0.0;
    QString format;
};

const QList<AreaUnit>& Units()
{
    static const QList<AreaUnit> units = [] {
        QList<AreaUnit> list;
        const TsvTable& t = BuiltinTable("area_units");
        const int name = t.Column(QStringLiteral("name"));
        const int abbr = t.Column(QStringLiteral("abbreviation"));
        const int kind = t.Column(QStringLiteral("kind"));
        const int value = t.Column(QStringLiteral("value"));
        const int format = t.Column(QStringLiteral("format"));
        if (name < 0 || abbr < 0 || kind < 0 || value < 0 || format < 0)
            return list;
        for (const QStringList& row : t.rows)
            list.append({row[name], row[abbr], row[kind], ParseDoublePrefix(row[value]), row[format]});
        return list;
    }();
    return units;
}

// The unit whose name or abbreviation is exactly text.
const AreaUnit* FindUnit(const QString& text)
{
    for (const AreaUnit& u : Units()) {
        if (u.name == text || u.abbreviation == text)
            return &u;
    }
    return nullptr;
}

}  // namespace

int CTAVRO3DataStructs::GetAreaUnits(QStringList* units)
{
    const QList<AreaUnit>& all = Units();
    if (units) {
        for (const AreaUnit& u : all)
            units->append(u.name);
    }
    return int(all.size());
}

double CTAVRO3DataStructs::ConvertArea(double value, const QString& fromUnit, const QString& toUnit)
{
    if (AsciiCompareNoCase(fromUnit, toUnit) == 0)
        return value;
    double acres = value;
    if (const AreaUnit* from = FindUnit(fromUnit)) {
        if (from->kind == u"factor")
            acres = value / from->value;
        else if (from->kind == u"radius")
            acres = (value * value) * kPi / from->value;
    }
    if (const AreaUnit* to = FindUnit(toUnit)) {
        if (to->kind == u"factor")
            return acres * to->value;
        if (to->kind == u"radius")
            return std::sqrt((acres * to->value) / kPi);
    }
    return acres;
}

QString CTAVRO3DataStructs::GetAreaFormat(const QString& unit)
{
    if (const AreaUnit* u = FindUnit(unit))
        return u->format;
    return QStringLiteral("%0.3f");
}

QString CTAVRO3DataStructs::FormatNumberList(const std::vector<double>* values)
{
    if (!values)
        return QString();
    QStringList pieces;
    for (double v : *values) {
        QString text = FormatDouble(QStringLiteral("%f"), v);
        while (!text.isEmpty() && text.endsWith(u'0'))
            text.chop(1);
        if (!text.isEmpty() && text.endsWith(u'.'))
            text.chop(1);
        pieces.append(text);
    }
    return pieces.join(QStringLiteral(", "));
}

int CTAVRO3DataStructs::ParseNumberList(const QString& text, std::vector<double>* values)
{
    if (values) {
        values->clear();
        values->shrink_to_fit();
    }
    int count = 0;
    // Each run of digits and points is one number.
    const QStringView view(text);
    qsizetype start = -1;
    auto close = [&](qsizetype end) {
        if (start < 0)
            return;
        const double v = ParseDoublePrefix(view.sliced(start, end - start));
        start = -1;
        // A run of hundreds of digits reads as infinity, which no list could
        // write back as a number: drop it.
        if (!std::isfinite(v))
            return;
        ++count;
        if (values)
            values->push_back(v);
    };
    auto inNumber = [&view](qsizetype i) {
        const char16_t u = view[i].unicode();
        return (u >= '0' && u <= '9') || u == '.';
    };
    if (values) {
        qsizetype runs = 0;
        for (qsizetype i = 0; i < view.size(); ++i)
            runs += inNumber(i) && (i == 0 || !inNumber(i - 1));
        values->reserve(std::size_t(runs));
    }
    for (qsizetype i = 0; i < view.size(); ++i) {
        if (inNumber(i)) {
            if (start < 0)
                start = i;
        } else {
            close(i);
        }
    }
    close(view.size());
    return count;
}

QString GetSproutDbhText(const TAVRO3_ObsStruct* obs)
{
    return obs ? CTAVRO3DataStructs::FormatNumberList(&obs->dbhList) : QString();
}
