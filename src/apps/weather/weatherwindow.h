#pragma once

#include "core/chrome.h"

#include <memory>

struct WeatherElements;

// The weather of one city, read from the weather site's page once the window
// has faded in.
class WeatherWindow final : public ChromeWindow
{
public:
    explicit WeatherWindow(Shell &shell);
    ~WeatherWindow() override;

    static ChromeSpec design();
    WeatherElements &c();

    QString WeatherPage;
    QString WeatherPlace;
    QString WeatherTemperature;
    QString WeatherState;
    QString WeatherDetail;

protected:
    void createContent(QWidget *surface) override;
    void destroyContent() override;
    void contentLoaded() override;
    void fadeInEnded() override;

private:
    void connectTick();
    std::unique_ptr<WeatherElements> m_c;
};

struct WeatherElements
{
    WeatherElements(QWidget *surface, host::Clock &clock);
    host::Timer Connect;
    host::Label Location;
    host::Label Temperature;
    host::Label Label1;
};
