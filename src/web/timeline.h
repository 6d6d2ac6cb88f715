#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace web {

// The four index-aligned lists of a chosen day.
struct TimelineLists
{
    QStringList AnimeTitle;
    QStringList AnimeTime;
    QStringList AnimeIndex;
    QStringList AnimeLink;
};

// UTF-8 bytes as text; empty when nothing decodes.
QString Utf8ToText(const QByteArray &bytes);

// Cuts the entries whose brace-delimited piece starts at a 0-based offset in
// [lo, hi) out of the timeline text; a piece without a "title" key is not an
// entry. The lists are replaced only when at
// least one entry was taken. seriesBase is the web address series pages live
// under ("/anime/" and the season id follow it).
void ParseTimeline(const QString &text, const QString &pattern, int lo, int hi,
                   const QString &seriesBase, TimelineLists &lists);

// The date text of sidebar tab k (0 to 12): today − 6 + k days, tab 0 with a
// two-digit day ("m-dd"), the others "m-d".
QString tabDateText(const QDate &today, int k);

// The key a day is written under in the timeline: "m-d" for every day, tab
// 0's two-digit caption notwithstanding.
QString dayKey(const QDate &day);

// The day selection of a date: lo and hi around its key. The key is matched
// as a whole quoted value, so "1-1" never finds "11-1" or "1-10". A day the
// timeline does not hold is not found (and takes nothing); a day whose
// following date is absent runs to the end of the timeline.
struct DayRange
{
    bool found = false;
    int lo = 0;
    int hi = 0;
};
DayRange dayRange(const QString &timeline, const QDate &day);

} // namespace web
