#pragma once
// Helpers of the sibling-file readers. The readers return their problems
// (ReadProblems) and show nothing; the views show them (views/ReaderBoxes.h).

#include "platform/ReadProblems.h"

#include <QString>
#include <QStringList>

// Problems of one error.
ReadProblems ImportError(const QString& text);

// The leading decimal number of text (blanks and a sign allowed); 0 when
// there is none or it is not finite.
double ReadDecimal(QStringView text);
