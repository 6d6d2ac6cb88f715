#pragma once

#include <QString>

namespace web {

// The values cut out of the weather page.
struct WeatherReading
{
    bool ok = false; // every marker was found and every cut has a length
    QString place;
    QString temperature;
    QString state;
    QString detail;
};

WeatherReading readWeatherPage(const QString &page);

} // namespace web
