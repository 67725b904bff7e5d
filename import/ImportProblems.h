#pragma once
// The sibling-file readers' problems. The readers return them and show
// nothing; the views show them (views/ReaderBoxes.h).

#include "platform/ReadProblems.h"

#include <QString>
#include <QStringList>

using ImportProblems = ReadProblems;

// Problems of one error.
ImportProblems ImportError(const QString& text);

// The leading decimal number of text (blanks and a sign allowed); 0 when
// there is none or it is not finite.
double ReadDecimal(QStringView text);
