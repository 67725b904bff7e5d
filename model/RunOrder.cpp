#include "model/RunOrder.h"

#include <charconv>
#include <cmath>

double RoundTo8(double x)
{
    if (!std::isfinite(x))
        return x;
    // Fixed notation of the largest double: 309 digits, sign, point, 8 decimals.
    char text[400];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, 8);
    double rounded = x;
    std::from_chars(text, written.ptr, rounded, std::chars_format::fixed);
    return rounded;
}

// The slow path of CompareRounded8: NaN, or values within 2e-8 of each other.
int CompareRounded8Close(double a, double b)
{
    const bool aNan = std::isnan(a);
    const bool bNan = std::isnan(b);
    if (aNan || bNan)
        return int(aNan) - int(bNan);
    const double ra = RoundTo8(a);
    const double rb = RoundTo8(b);
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}
