// Area units and number lists.

#include "model/BuiltinTable.h"
#include "model/DataStructs.h"
#include "platform/TextUtil.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <limits>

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

template <class List>
QString formatNumberList(const List* values)
{
    if (!values)
        return QString();
    const QString format = QStringLiteral("%f");
    QString out;
    char digits[kFormatDoubleAsciiRoom];
    for (size_t i = 0; i < values->size(); ++i) {
        if (i > 0)
            out += QLatin1StringView(", ");
        // "%f" without the zeros that end it, nor a point left last.
        qsizetype n = FormatDoubleAscii(format, (*values)[i], digits);
        if (n >= 0) {
            while (n > 0 && digits[n - 1] == '0')
                --n;
            if (n > 0 && digits[n - 1] == '.')
                --n;
            out += QLatin1StringView(digits, n);
            continue;
        }
        QString text = FormatDouble(format, (*values)[i]);
        while (!text.isEmpty() && text.endsWith(u'0'))
            text.chop(1);
        if (!text.isEmpty() && text.endsWith(u'.'))
            text.chop(1);
        out += text;
    }
    return out;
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

namespace {

bool inNumberRun(char16_t u)
{
    return (u >= '0' && u <= '9') || u == '.';
}

// The value of one run of digits and points, as ParseDoublePrefix reads it
// (digits, one point, digits), without its sign and word handling.
double runValue(const char16_t* run, qsizetype size)
{
    // Up to 18 digits with at most 22 after the point: the digits as a whole
    // number and a power of ten are both exact, and so one division gives
    // the nearest double, as from_chars does.
    if (size <= 19) {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        quint64 digits = 0;
        qsizetype afterPoint = -1;
        qsizetype i = 0;
        for (; i < size; ++i) {
            const char16_t u = run[i];
            if (u == '.') {
                if (afterPoint >= 0)
                    break;
                afterPoint = 0;
                continue;
            }
            digits = digits * 10 + (u - '0');
            if (afterPoint >= 0)
                ++afterPoint;
        }
        const qsizetype read = i - (afterPoint >= 0 ? 1 : 0);
        if (read <= 18 && digits < (quint64(1) << 53))
            return read == 0 ? 0.0 : double(digits) / kPowers[afterPoint > 0 ? afterPoint : 0];
    }
    constexpr qsizetype kShort = 64;
    if (size >= kShort)
        return ParseDoublePrefix(QStringView(run, size));
    char digits[kShort];
    qsizetype n = 0;
    bool anyDigit = false;
    bool point = false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = run[i];
        if (u == '.') {
            if (point)
                break;
            point = true;
        } else {
            anyDigit = true;
        }
        digits[n++] = char(u);
    }
    if (!anyDigit)
        return 0.0;
    double value = 0.0;
    if (std::from_chars(digits, digits + n, value).ec == std::errc::result_out_of_range)
        value = std::numeric_limits<double>::infinity();
    return value;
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
        const double v = runValue(chars + start, i - start);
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
