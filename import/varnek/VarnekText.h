#pragma once
// Small text rules shared by the sibling-program readers.

#include "platform/TextUtil.h"

#include <QString>

namespace VarnekText {

// True when path ends in ending, letters a-z compared without case.
inline bool EndsWithNoCase(const QString& path, const QString& ending)
{
    return path.size() >= ending.size()
           && AsciiCompareNoCase(QStringView(path).right(ending.size()), ending) == 0;
}

// The file's name without folder (after the last '/' or '\') and extension.
inline QString FileTitle(const QString& path)
{
    const QString name = BaseFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

}  // namespace VarnekText
