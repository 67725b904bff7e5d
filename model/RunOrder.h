#pragma once
// Number comparisons for the model's orderings. The orderings rank values as
// they read when written with eight decimals ("%.8f"): values that print
// alike tie, and the next criterion decides.

// x rounded to eight decimals exactly as "%.8f" rounds it (the decimal text
// read back). Infinities and NaN are returned unchanged.
double RoundTo8(double x);

int CompareRounded8Close(double a, double b);

// <0, 0 or >0 as RoundTo8(a) is below, equal to or above RoundTo8(b); NaN
// compares equal to NaN and above every number.
inline int CompareRounded8(double a, double b)
{
    if (a == b)
        return 0;
    // Values more than two units of the eighth decimal apart keep their order
    // after rounding; only closer ones (and NaN) need the exact rounding.
    const double d = a - b;
    if (d > 2e-8)
        return 1;
    if (d < -2e-8)
        return -1;
    return CompareRounded8Close(a, b);
}
