#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace web {

// What the daily-picture front page says, cut at the page's fixed markers.
struct DailyPicturePage
{
    bool unreachable = false; // the page is the browser's error page
    QString description; // text after "<h3>" in piece 19
    QString dateText; // piece 22 between ">" and "<"
    std::optional<QDate> date; // dateText read as a date
    int pieces = 0; // pieces after cutting at "class"
    QString pictureUrl; // after data-progressive=", up to the quote
    bool pictureUrlClosed = false; // a closing quote came within 80 characters
};

inline constexpr auto kUnreachableMarker = u"无法访问此页面";

DailyPicturePage readDailyPicturePage(const QString &page);

// "From:" + base + CR LF + "介绍:" + description.
QString dailyPictureInfo(const QString &baseAddress, const QString &description);
// The text shown when the site could not be reached.
QString dailyPictureFailureInfo();

// The page's dates: 2026-12-12, 2026/12/12, 2026.12.12, 20261212 and
// 2026年12月12日, with or without leading zeros; nothing for anything else.
std::optional<QDate> parsePageDate(const QString &text);

} // namespace web
