#pragma once
// The text a number cell of a workbook reads as.

#include <QString>

// At most 15 significant digits, trailing zeros dropped, plain decimals for
// ordinary sizes (1E-10 up to below 1E+15) and "1.5E+20" style beyond:
// 7.0000000000000007E-2 gives "0.07", 1/3 gives "0.333333333333333".
QString WorkbookNumberText(double value);
