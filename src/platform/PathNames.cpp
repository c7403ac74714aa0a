/*
 * Splits a path after the rightmost of its separators: "C:\a/b.txt" gives 5.
 */
#include "platform/PathNames.h"

#include <algorithm>

qsizetype WindowsFileNameStart(const QString& path)
{
    qsizetype cut = -1;
    for (QChar separator : { QLatin1Char('\\'), QLatin1Char('/'), QLatin1Char(':') })
        cut = std::max(cut, path.lastIndexOf(separator));
    return cut + 1;
}
