// Area units and number lists.

#include "model/BuiltinTable.h"
#include "model/DataStructs.h"
#include "platform/TextOut.h"
#include "platform/TextUtil.h"

#include <QVarLengthArray>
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

namespace {

// "%f", checked once, not once a number.
const CheckedDoubleFormat& numberListFormat()
{
    static const CheckedDoubleFormat format(QStringLiteral("%f"));
    return format;
}

template <class List>
void writeNumberListFrom(CTextOut& out, const List& values, size_t first);

template <class List>
void writeNumberList(CTextOut& out, const List& values)
{
    const CheckedDoubleFormat& format = numberListFormat();
    if (CByteSink* bytes = out.Bytes()) {
        // Straight into the page's bytes while every number has an ASCII text.
        size_t i = 0;
        for (; i < values.size(); ++i) {
            char* const start = bytes->Reserve(2 + kFormatDoubleAsciiRoom);
            char* d = start;
            if (i > 0) {
                *d++ = ',';
                *d++ = ' ';
            }
            qsizetype n = format.Ascii(values[i], d);
            if (n < 0)
                break;
            while (n > 0 && d[n - 1] == '0')
                --n;
            if (n > 0 && d[n - 1] == '.')
                --n;
            bytes->Commit(d + n);
        }
        if (i == values.size())
            return;
        // The rest through the text helpers.
        writeNumberListFrom(out, values, i);
        return;
    }
    writeNumberListFrom(out, values, 0);
}

// The numbers of values from the first on, with ", " before each but the
// list's first.
template <class List>
void writeNumberListFrom(CTextOut& out, const List& values, size_t first)
{
    const CheckedDoubleFormat& format = numberListFormat();
    char digits[kFormatDoubleAsciiRoom];
    for (size_t i = first; i < values.size(); ++i) {
        if (i > 0)
            out << QLatin1StringView(", ");
        // "%f" without the zeros that end it, nor a point left last.
        qsizetype n = format.Ascii(values[i], digits);
        if (n >= 0) {
            while (n > 0 && digits[n - 1] == '0')
                --n;
            if (n > 0 && digits[n - 1] == '.')
                --n;
            out << QLatin1StringView(digits, n);
            continue;
        }
        QString text = FormatDouble(format.Text(), values[i]);
        while (!text.isEmpty() && text.endsWith(u'0'))
            text.chop(1);
        if (!text.isEmpty() && text.endsWith(u'.'))
            text.chop(1);
        out << text;
    }
}

template <class List>
QString formatNumberList(const List* values)
{
    if (!values)
        return QString();
    CStringOut out;
    writeNumberList(out, *values);
    return out.text;
}

}  // namespace

QString CTAVRO3DataStructs::FormatNumberList(const std::vector<double>* values)
{
    return formatNumberList(values);
}

QString CTAVRO3DataStructs::FormatNumberList(const DoubleList* values)
{
    return formatNumberList(values);
}

void CTAVRO3DataStructs::WriteNumberList(CTextOut& out, const DoubleList& values)
{
    writeNumberList(out, values);
}

namespace {

bool inNumberRun(char16_t u)
{
    return (u >= '0' && u <= '9') || u == '.';
}

template <class List>
int parseNumberList(const QString& text, List* values)
{
    // Each run of digits and points is one number; the numbers are gathered
    // first, so that the list takes one block of the size it needs.
    QVarLengthArray<double, 32> found;
    const auto* chars = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        if (!inNumberRun(chars[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < size && inNumberRun(chars[i]))
            ++i;
        // Digits, one point, digits: the rest of the run is not read.
        const double v = ParseDoublePrefix(QStringView(chars + start, i - start));
        // A run of hundreds of digits reads as infinity, which no list could
        // write back as a number: drop it.
        if (std::isfinite(v))
            found.append(v);
    }
    if (values) {
        values->clear();
        values->shrink_to_fit();
        values->reserve(std::size_t(found.size()));
        for (double v : found)
            values->push_back(v);
    }
    return int(found.size());
}

}  // namespace

int CTAVRO3DataStructs::ParseNumberList(const QString& text, std::vector<double>* values)
{
    return parseNumberList(text, values);
}

int CTAVRO3DataStructs::ParseNumberList(const QString& text, DoubleList* values)
{
    return parseNumberList(text, values);
}

QString GetSproutDbhText(const TAVRO3_ObsStruct* obs)
{
    return obs ? CTAVRO3DataStructs::FormatNumberList(&obs->dbhList) : QString();
}
