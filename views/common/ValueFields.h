#pragma once
// Number fields of dialogs and forms read by the one conversion of typed
// values: a text that is not plainly a value of the field's kind is refused
// with its reason, and the member keeps its value.

#include "model/CellValue.h"
#include "platform/ui/Dialog.h"

// Loading writes the number into the edit (PlainNumberText); saving reads the
// edit's text by the kind (a probability above 1 is a percentage) and refuses
// what is not plain with a message naming the reason and the field (name).
void DDX_Value(CDataExchange* pDX, int id, ValueKind kind, double& value, const QString& name);
void DDX_Value(CDataExchange* pDX, int id, ValueKind kind, int& value, const QString& name);

// A number as a field shows it: plain decimals, never an exponent, with the
// fewest digits that read back as the same number ("0.00005", "-2.3").
QString PlainNumberText(double value);
// A spin step: value plus step, rounded to the decimals of the step or of
// the value, whichever has more, so that steps add no float noise
// (0.1 three times up and down is 0 again).
double SteppedValue(double value, double step);

// The typed text read by the kind; false (value untouched) when it is not
// plainly a value of the kind or is empty and an empty text is no value.
bool ReadTypedValue(ValueKind kind, const QString& text, double* value, bool emptyIsZero = true);
