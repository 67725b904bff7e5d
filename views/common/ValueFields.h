#pragma once
// Number fields of dialogs and forms read by the one conversion of typed
// values: a text that is not plainly a value of the field's kind is refused
// with its reason, and the member keeps its value.

#include "model/CellValue.h"
#include "platform/ui/Dialog.h"

// Loading writes the number into the edit; saving reads the edit's text by
// the kind (a probability above 1 is a percentage) and refuses what is not
// plain with a message naming the reason.
void DDX_Value(CDataExchange* pDX, int id, ValueKind kind, double& value);
void DDX_Value(CDataExchange* pDX, int id, ValueKind kind, int& value);

// The typed text read by the kind; false (value untouched) when it is not
// plainly a value of the kind or is empty and an empty text is no value.
bool ReadTypedValue(ValueKind kind, const QString& text, double* value, bool emptyIsZero = true);
