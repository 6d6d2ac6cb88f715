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

DayRange dayRange(const QString &timeline, const QDate &today, int k)
{
    DayRange r;
    r.lo = find(timeline, tabDateText(today, k)) - 50;
    if (k > 11)
        r.hi = int(timeline.size());
    else
        r.hi = find(timeline, tabDateText(today, k + 1)) - 10;
    return r;
}

} // namespace web
