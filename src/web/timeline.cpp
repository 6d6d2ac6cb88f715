#include "timeline.h"

#include "host/textcut.h"

#include <QDate>
#include <QRegularExpression>

namespace web {

using host::text::find;
using host::text::sub;

QString Utf8ToText(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

namespace {

// From start up to, not including, the first stop at or after it; the rest
// of the piece when there is none.
QString valueAt(const QString &piece, int start, const QString &stop)
{
    const int end = find(piece, stop, start);
    return end == 0 ? sub(piece, start) : sub(piece, start, end - start);
}

} // namespace

void ParseTimeline(const QString &text, const QString &pattern, int lo, int hi,
                   const QString &seriesBase, TimelineLists &lists)
{
    // Braces are literal here, as in the timeline's original engine.
    QRegularExpression re(pattern);
    if (!re.isValid())
        re.setPattern(QRegularExpression::escape(pattern));
    const QString quote = QStringLiteral("\"");
    TimelineLists found;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const qsizetype s = m.capturedStart();
        if (s < lo || s >= hi)
            continue;
        const QString v = m.captured();
        // A piece without a title is no episode: an empty day's own braces,
        // say, which would otherwise come out as a line of stray characters.
        if (!v.contains(QStringLiteral("\"title\"")))
            continue;
        found.AnimeTitle << valueAt(v, find(v, QStringLiteral("title")) + 8, quote);
        found.AnimeTime << valueAt(v, find(v, QStringLiteral("pub_time")) + 11, quote);
        if (!v.contains(QStringLiteral("\"delay\":1")))
            found.AnimeIndex << valueAt(v, find(v, QStringLiteral("pub_index")) + 12, quote);
        else
            found.AnimeIndex << valueAt(v, find(v, QStringLiteral("delay_reason")) + 15, quote);
        const QString season
                = valueAt(v, find(v, QStringLiteral("season_id")) + 11, QStringLiteral(","));
        found.AnimeLink << seriesBase + QStringLiteral("/anime/") + season;
    }
    if (!found.AnimeTitle.isEmpty())
        lists = found;
}

QString tabDateText(const QDate &today, int k)
{
    const QDate day = today.addDays(-6 + k);
    return k == 0 ? day.toString(QStringLiteral("M-dd")) : day.toString(QStringLiteral("M-d"));
}

QString dayKey(const QDate &day) { return day.toString(QStringLiteral("M-d")); }

DayRange dayRange(const QString &timeline, const QDate &day)
{
    // The pieces before a day's key belong to the day: "{" and the "date"
    // key stand within 50 characters before it; the next day's piece opens
    // within 10 characters before its key.
    const auto quoted = [](const QDate &d) -> QString {
        return QLatin1Char('"') + dayKey(d) + QLatin1Char('"');
    };
    DayRange r;
    const int p = find(timeline, quoted(day));
    if (p == 0)
        return r;
    r.found = true;
    r.lo = p + 1 - 50;
    const int q = find(timeline, quoted(day.addDays(1)), p + 1);
    r.hi = q == 0 ? int(timeline.size()) : q + 1 - 10;
    return r;
}

} // namespace web
