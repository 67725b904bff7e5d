#pragma once
// The sibling-file readers' problems and the texts they are shown in. The
// readers' cores return them; their thin wrappers show them.

#include "platform/ReadProblems.h"

#include <QString>
#include <QStringList>

using ImportProblems = ReadProblems;

// Problems of one error.
ImportProblems ImportError(const QString& text);

// The leading decimal number of text (blanks and a sign allowed); 0 when
// there is none or it is not finite.
double ReadDecimal(QStringView text);
