#pragma once

#include <QString>

// 1-based text cutting over UTF-16 code units, the way the web readers count
// characters. Neither function throws or asserts on any input.
namespace host::text {

// Position (1-based) of the first occurrence of marker at or after start, 0
// when absent. An empty marker is found at start when start lies inside the
// text (or just past its end); a start below 1 is taken as 1.
int find(const QString &text, const QString &marker, int start = 1);

// The characters at 1-based positions start .. start + length - 1 that exist
// in the text. Positions outside the text are simply not there: a start below
// 1 loses the missing leading positions, a start past the end or a length of
// 0 or less gives an empty text. A negative length means "to the end".
QString sub(const QString &text, int start, int length);
QString sub(const QString &text, int start);

// Text before the first occurrence of marker, the whole text when absent.
QString before(const QString &text, const QString &marker);

} // namespace host::text
