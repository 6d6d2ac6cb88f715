/*
 * Converts between the 1-based positions callers use and QString's 0-based indexes, clamping
 * out-of-range starts and lengths instead of failing.
 */
#include "textcut.h"

#include <algorithm>

namespace host::text {

int find(const QString &text, const QString &marker, int start)
{
    start = std::max(start, 1);
    // A start just past the end is still allowed, so an empty marker is found there: find("ab",
    // "", 3) returns 3.
    if (start > text.size() + 1)
        return 0;
    const qsizetype at = text.indexOf(marker, start - 1);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

QString sub(const QString &text, int start, int length)
{
    if (length < 0)
        return sub(text, start);
    const qint64 first = std::max<qint64>(start, 1);
    // Computed in 64 bits so start + length cannot overflow. For text "abcde", start 0 and length
    // 3 give end 3 and first 1, so mid(0, 2) is "ab".
    const qint64 end = std::min<qint64>(qint64(start) + length, qint64(text.size()) + 1);
    if (end <= first)
        return {};
    return text.mid(first - 1, end - first);
}

QString sub(const QString &text, int start)
{
    const qint64 first = std::max<qint64>(start, 1);
    if (first > text.size())
        return {};
    return text.mid(first - 1);
}

QString before(const QString &text, const QString &marker)
{
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? text : text.left(at);
}

} // namespace host::text
