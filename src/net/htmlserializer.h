#pragma once

#include <QByteArray>
#include <QString>

namespace host {

// Parses an HTML document (UTF-8) with the HTML5 parser and returns the inner
// markup of its root element, written as the old browser component wrote it:
// tag names in capitals, attribute values in double quotes. Any input gives a
// result.
// Elements nested deeper than kMaxNesting are not read: the input is cut
// where the nesting first goes past it (the HTML5 parser takes time that
// grows with the square of the depth, and no page nests that deep).
QString documentInnerHtml(const QByteArray &utf8Html);
inline constexpr int kMaxNesting = 1000;

// Where the elements of the markup first nest deeper than maxDepth (a byte
// offset), -1 when they never do. A quick scan in one pass: void elements,
// those whose end tag may be left out (p, li, td, ...) and self-closed tags
// do not nest; comments and the text of script, style, textarea and title
// are skipped.
qsizetype overNestingAt(const QByteArray &html, int maxDepth);

// Decodes page bytes: the charset named by the server, else a <meta> charset
// within the first 1024 bytes, else UTF-8. GBK, GB2312, GB18030 and the other
// charsets iconv knows are converted; undecodable bytes become U+FFFD.
QString decodePage(const QByteArray &bytes, const QByteArray &contentType);

} // namespace host
