/*
 * Turns fetched page bytes into text and writes parsed HTML back out as markup. decodePage takes
 * the charset from the Content-Type header, else from a meta tag in the first 1024 bytes, converts
 * with iconv and falls back to UTF-8. documentInnerHtml first cuts the input at the first tag that
 * nests too deep, then parses it with gumbo. It then writes the root element's children with
 * upper-case tag names and escaped text and attribute values, also capping recursion depth while
 * it writes.
 */
#include "htmlserializer.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <gumbo.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace host {

namespace {

// These elements are written with no children and no end tag.
bool isVoid(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_WBR:
    case GUMBO_TAG_BASEFONT:
    case GUMBO_TAG_BGSOUND:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_KEYGEN:
        return true;
    default:
        return false;
    }
}

// Text inside these elements is written unescaped, since it is not read as markup.
bool isRawText(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_PLAINTEXT:
        return true;
    default:
        return false;
    }
}

// Known tags use gumbo's normalised name; an unknown tag takes its name from the tag's source
// text, so "<my-tag a=1>" gives "MY-TAG".
QString tagName(const GumboElement &e)
{
    if (e.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromUtf8(gumbo_normalized_tagname(e.tag)).toUpper();
    GumboStringPiece piece = e.original_tag;
    gumbo_tag_from_original_text(&piece);
    return QString::fromUtf8(piece.data, qsizetype(piece.length)).toUpper();
}

enum class Escape { Text, Attribute };

// HTML serialisation escapes: text escapes < and >, attribute values the
// double quote; both escape & and the no-break space.
QString escaped(const QString &s, Escape mode)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        // For example, the text a<b&c becomes a&lt;b&amp;c, while in attribute mode < and > pass
        // through unchanged.
        const char16_t u = c.unicode();
        if (u == '&')
            out += QLatin1String("&amp;");
        else if (u == 0xA0)
            out += QLatin1String("&nbsp;");
        else if (mode == Escape::Text && u == '<')
            out += QLatin1String("&lt;");
        else if (mode == Escape::Text && u == '>')
            out += QLatin1String("&gt;");
        else if (mode == Escape::Attribute && u == '"')
            out += QLatin1String("&quot;");
        else
            out += c;
    }
    return out;
}

// Declared ahead because nodes and child lists recurse into each other.
void serializeChildren(const GumboVector &children, bool rawParent, QString &out, int depth);

void serializeNode(const GumboNode *node, bool rawParent, QString &out, int depth)
{
    switch (node->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE: {
        const QString text = QString::fromUtf8(node->v.text.text);
        out += rawParent ? text : escaped(text, Escape::Text);
        break;
    }
    case GUMBO_NODE_CDATA:
        out += QLatin1String("<![CDATA[") + QString::fromUtf8(node->v.text.text)
                + QLatin1String("]]>");
        break;
    case GUMBO_NODE_COMMENT:
        out += QLatin1String("<!--") + QString::fromUtf8(node->v.text.text) + QLatin1String("-->");
        break;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        const GumboElement &e = node->v.element;
        const QString name = tagName(e);
        out += QLatin1Char('<') + name;
        // Attributes keep their parsed order; names are written as parsed, and only values are
        // escaped.
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto *a = static_cast<const GumboAttribute *>(e.attributes.data[i]);
            out += QLatin1Char(' ') + QString::fromUtf8(a->name) + QLatin1String("=\"")
                    + escaped(QString::fromUtf8(a->value), Escape::Attribute) + QLatin1Char('"');
        }
        out += QLatin1Char('>');
        // A void element gets neither children nor an end tag.
        if (isVoid(e.tag))
            break;
        // Deeply nested junk must not exhaust the stack.
        if (depth < 400)
            serializeChildren(e.children, isRawText(e.tag), out, depth + 1);
        // Past 400 levels the children are dropped but the element is still closed, so tags stay
        // balanced.
        out += QLatin1String("</") + name + QLatin1Char('>');
        break;
    }
    case GUMBO_NODE_DOCUMENT:
        serializeChildren(node->v.document.children, false, out, depth + 1);
        break;
    }
}

void serializeChildren(const GumboVector &children, bool rawParent, QString &out, int depth)
{
    for (unsigned i = 0; i < children.length; ++i)
        serializeNode(static_cast<const GumboNode *>(children.data[i]), rawParent, out, depth);
}

QByteArray charsetOf(const QByteArray &contentType)
{
    // "text/html; charset=\"ISO-8859-1\"" yields iso-8859-1, lowercased for decodePage's
    // comparisons.
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(contentType));
    return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
}

QString iconvDecode(const QByteArray &bytes, const QByteArray &charset, bool *ok)
{
    *ok = false;
    // An unknown charset leaves ok false, so the caller falls back to UTF-8.
    iconv_t cd = iconv_open("UTF-8", charset.constData());
    if (cd == iconv_t(-1))
        return {};
    QByteArray out;
    // Room for four output bytes per input byte, plus 16 bytes of slack.
    out.resize(bytes.size() * 4 + 16);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        // A return other than -1 means all remaining input was converted.
        if (r != size_t(-1))
            break;
        if (errno == E2BIG)
            break; // cannot happen with 4 bytes per input byte
        // Invalid or truncated sequence: mark it and skip one byte.
        if (outLeft < 3)
            break;
        // The three marker bytes take the bad byte's place, and conversion resumes after it.
        memcpy(dst, "\xEF\xBF\xBD", 3);
        dst += 3;
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    // Only the bytes actually written are kept.
    out.truncate(out.size() - qsizetype(outLeft));
    *ok = true;
    return QString::fromUtf8(out);
}

} // namespace

// Scans the bytes for tags without parsing, returning the offset of the '<' that first goes past
// maxDepth, or -1. An end tag subtracts one, never going below zero. Flat elements and self-closed
// tags add nothing. Comments and raw-text contents are skipped. With maxDepth 2, "<div><div><div>"
// returns 10.
qsizetype overNestingAt(const QByteArray &html, int maxDepth)
{
    static const QSet<QByteArray> flat
            = {// void elements
               "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
               "source", "track", "wbr",
               // end tag may be left out: the parser closes them itself
               "p", "li", "dt", "dd", "tr", "td", "th", "option", "optgroup", "rp", "rt", "tbody",
               "thead", "tfoot", "colgroup"};
    static const QSet<QByteArray> rawText = {"script", "style", "textarea", "title"};
    const qsizetype n = html.size();
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype open = html.indexOf('<', i);
        // A lone '<' at the end, or none at all, ends the scan with no cut.
        if (open < 0 || open + 1 >= n)
            return -1;
        const char next = html.at(open + 1);
        if (next == '!' && n - open >= 4 && std::memcmp(html.constData() + open, "<!--", 4) == 0) {
            const qsizetype end = html.indexOf("-->", open + 4);
            if (end < 0)
                return -1;
            i = end + 3;
            continue;
        }
        // Any other '<' needs a later '>'; without one the rest cannot hold a tag.
        const qsizetype close = html.indexOf('>', open + 1);
        if (close < 0)
            return -1;
        if (next == '/') {
            depth = std::max(0, depth - 1);
        } else if (std::isalpha(uchar(next))) {
            qsizetype e = open + 1;
            while (e < close && std::isalnum(uchar(html.at(e))))
                ++e;
            const QByteArray name = html.mid(open + 1, e - open - 1).toLower();
            if (rawText.contains(name)) {
                const QByteArray endTag = "</" + name;
                // The scan resumes at the end tag's '<', or stops if there is none.
                const qsizetype end = html.indexOf(endTag, close);
                i = end < 0 ? n : end;
                continue;
            }
            // A '/' just before '>' marks a self-closed tag, which does not deepen.
            if (!flat.contains(name) && html.at(close - 1) != '/' && ++depth > maxDepth)
                return open;
        }
        i = close + 1;
    }
    return -1;
}

QString documentInnerHtml(const QByteArray &utf8Html)
{
    const qsizetype cut = overNestingAt(utf8Html, kMaxNesting);
    // Cutting at that '<' drops the over-deep tag and everything after it.
    const QByteArray html = cut < 0 ? utf8Html : utf8Html.left(cut);
    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, html.constData(),
                                                   size_t(html.size()));
    if (!output)
        return {};
    QString out;
    const GumboNode *root = output->root;
    // Only the root's children are written, not the root element itself.
    if (root && root->type == GUMBO_NODE_ELEMENT)
        serializeChildren(root->v.element.children, false, out, 0);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return out;
}

QString decodePage(const QByteArray &bytes, const QByteArray &contentType)
{
    QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty()) {
        static const QRegularExpression meta(
                QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                QRegularExpression::CaseInsensitiveOption);
        // Only the first 1024 bytes are searched for a meta charset.
        const auto m = meta.match(QString::fromLatin1(bytes.left(1024)));
        if (m.hasMatch())
            charset = m.captured(1).toLatin1().toLower();
    }
    // An empty or UTF-8 charset skips iconv.
    if (charset.isEmpty() || charset == "utf-8" || charset == "utf8")
        return QString::fromUtf8(bytes);
    // GB2312 pages routinely use GBK characters; read them with the superset.
    if (charset == "gb2312" || charset == "gbk" || charset == "x-gbk")
        charset = "gb18030";
    bool ok = false;
    QString text = iconvDecode(bytes, charset, &ok);
    // A failed conversion falls back to reading the bytes as UTF-8.
    return ok ? text : QString::fromUtf8(bytes);
}

} // namespace host
