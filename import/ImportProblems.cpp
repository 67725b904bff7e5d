#include "import/ImportProblems.h"

#include "platform/TextUtil.h"

#include <cmath>

ReadProblems ImportError(const QString& text)
{
    ReadProblems p;
    p.errors.append(text);
    return p;
}

double ReadDecimal(QStringView text)
{
    const double v = ParseDoublePrefix(text);
    return std::isfinite(v) ? v : 0.0;
}
