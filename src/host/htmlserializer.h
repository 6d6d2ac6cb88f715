#pragma once

#include <QByteArray>
#include <QString>

namespace host {

// Parses an HTML document (UTF-8) with the HTML5 parser and returns the inner
// markup of its root element, written as the old browser component wrote it:
// tag names in capitals, attribute values in double quotes. Any input gives a
// result.
QString documentInnerHtml(const QByteArray &utf8Html);

// Decodes page bytes: the charset named by the server, else a <meta> charset
// within the first 1024 bytes, else UTF-8. GBK, GB2312, GB18030 and the other
// charsets iconv knows are converted; undecodable bytes become U+FFFD.
QString decodePage(const QByteArray &bytes, const QByteArray &contentType);

} // namespace host
