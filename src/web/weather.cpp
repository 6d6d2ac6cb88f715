/*
 * Cuts place, temperature, description and detail out of the weather page by finding text markers
 * and taking the characters between them. find gives 0 for a missing marker, and positions count
 * from 1. A missing marker or a negative length returns early with ok false, keeping any fields
 * already cut.
 */
#include "weather.h"

#include "host/textcut.h"

namespace web {

using host::text::find;
using host::text::sub;

WeatherReading readWeatherPage(const QString &page)
{
    WeatherReading r;
    // Place: "cityname", four characters, the name, then "';" within 20.
    const int c = find(page, QStringLiteral("cityname"));
    if (c == 0)
        return r;
    const QString s1 = sub(page, c, 20);
    // find gives 1 here, so the name starts at 13. For "cityname = 'Xian';" the quote-semicolon is
    // at 17, and the place is 4 characters long.
    const int a1 = find(s1, QStringLiteral("cityname")) + 12;
    const int b1 = find(s1, QStringLiteral("';"));
    if (b1 == 0 || b1 < a1)
        return r;
    r.place = sub(s1, a1, b1 - a1);

    // Temperature: the first <B>…</B> within 63 characters of "now".
    const int n = find(page, QStringLiteral("now"));
    if (n == 0)
        return r;
    const QString s2 = sub(page, n, 63);
    const int openB = find(s2, QStringLiteral("<B>"));
    const int a2 = openB + 3;
    const int b2 = find(s2, QStringLiteral("</B>"));
    if (openB == 0 || b2 == 0 || b2 < a2)
        return r;
    r.temperature = sub(s2, a2, b2 - a2);

    // Description and detail, in the rest of that window.
    const QString s3 = sub(s2, a2 + 7);
    const int openB3 = find(s3, QStringLiteral("<B>"));
    const int a3 = openB3 + 3;
    const int b3 = find(s3, QStringLiteral("</B>"));
    const int dd = find(s3, QStringLiteral("</DD>"));
    if (openB3 == 0 || b3 == 0 || b3 < a3 || dd == 0 || dd - 12 - b3 < 0)
        return r;
    r.state = sub(s3, a3, b3 - a3);
    // The detail starts right after "</B>" and stops 8 characters short of "</DD>".
    r.detail = sub(s3, b3 + 4, dd - 12 - b3);
    r.ok = true;
    return r;
}

} // namespace web
