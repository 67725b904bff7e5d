#pragma once
// Yes-or-no values entering the program, by the one conversion.

struct CellInput;   // model/CellValue.h

// Reads a yes-or-no value: a boolean cell; the words TRUE, FALSE, YES and
// NO in any case; the numbers 1 and -1 (yes, as a database stores yes) and
// 0, as numbers or texts. Empty (or blank) is no. False when the value is
// none of these; *yes is then left alone.
bool ReadYesNo(const CellInput& input, bool* yes);
