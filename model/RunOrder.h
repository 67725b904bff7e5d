#pragma once
// Number comparisons for the model's orderings. The orderings rank values as
// they read when written with eight decimals ("%.8f"): values that print
// alike tie, and the next criterion decides.

// x rounded to eight decimals exactly as "%.8f" rounds it (the decimal text
// read back). Infinities and NaN are returned unchanged.
double RoundTo8(double x);

// <0, 0 or >0 as RoundTo8(a) is below, equal to or above RoundTo8(b); NaN
// compares equal to NaN and above every number.
int CompareRounded8(double a, double b);
