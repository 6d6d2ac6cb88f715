#include "dailypicture.h"

#include "host/textcut.h"

#include <QRegularExpression>

namespace web {

using host::text::before;
using host::text::find;
using host::text::sub;

namespace {

// The text of the first h3 heading in the piece, whatever the case of its
// tag (the page reader writes tag names in capitals) and its attributes,
// without any markup inside it. Without a heading the description starts at
// the piece's fourth character.
QString headingText(const QString &piece)
{
    const int open = piece.indexOf(QStringLiteral("<h3"), 0, Qt::CaseInsensitive);
    const int start = open >= 0 ? piece.indexOf(QLatin1Char('>'), open) : -1;
    if (start < 0)
        return sub(piece, 4);
    const int close = piece.indexOf(QStringLiteral("</h3"), start, Qt::CaseInsensitive);
    QString text = piece.mid(start + 1, close >= 0 ? close - start - 1 : -1);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>?"));
    return text.remove(tag);
}

} // namespace

DailyPicturePage readDailyPicturePage(const QString &page)
{
    DailyPicturePage r;
    if (page.contains(QString::fromUtf16(kUnreachableMarker))) {
        r.unreachable = true;
        return r;
    }
    const QStringList pieces = page.split(QStringLiteral("class"));
    r.pieces = int(pieces.size());

    const QString d = before(pieces.value(19), QStringLiteral("("));
    r.description = headingText(d);

    const QString beforeTag = before(pieces.value(22), QStringLiteral("<"));
    const int gt = find(beforeTag, QStringLiteral(">"));
    r.dateText = gt > 0 ? sub(beforeTag, gt + 1) : beforeTag;
    r.date = parsePageDate(r.dateText);

    // A missing marker makes the address start at the page's 18th character.
    const int at = find(page, QStringLiteral("data-progressive"));
    const QString window = sub(page, at + 18, 80);
    const int quote = find(window, QStringLiteral("\""));
    r.pictureUrlClosed = quote > 0;
    r.pictureUrl = quote > 0 ? sub(window, 1, quote - 1) : window;
    return r;
}

QString dailyPictureInfo(const QString &baseAddress, const QString &description)
{
    return QStringLiteral("From:") + baseAddress + QStringLiteral("\r\n介绍:") + description;
}

QString dailyPictureFailureInfo()
{
    return QStringLiteral("您的网络连接异常,暂时无法提供服务\r\n请检查您的网络后重启再试?");
}

std::optional<QDate> parsePageDate(const QString &text)
{
    static const QRegularExpression separated(QStringLiteral(
            "^\\s*(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?\\s*$"));
    static const QRegularExpression compact(QStringLiteral("^\\s*(\\d{4})(\\d{2})(\\d{2})\\s*$"));
    auto m = separated.match(text);
    if (!m.hasMatch())
        m = compact.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace web
