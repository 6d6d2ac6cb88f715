#pragma once

#include "core/chrome.h"

#include <memory>

struct WeatherElements;

// The weather of one city, read from the weather site's page once the window
// has faded in.
class WeatherWindow final : public ChromeWindowOf<WeatherElements>
{
public:
    explicit WeatherWindow(Shell &shell);
    ~WeatherWindow() override;

    static ChromeSpec design();

    QString WeatherPage;
    QString WeatherPlace;
    QString WeatherTemperature;
    QString WeatherState;
    QString WeatherDetail;

protected:
    void wireContent(WeatherElements &elements) override;
    void contentLoaded() override;
    void fadeInEnded() override;

private:
    void connectTick();
};

struct WeatherElements
{
    WeatherElements(QWidget *surface, Shell &shell);
    host::Timer Connect; // waits for the weather page, then reads it
    host::Label Location;
    host::Label Temperature;
    host::Label Label1;
};
