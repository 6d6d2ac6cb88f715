#include "weatherwindow.h"

#include "core/shell.h"
#include "core/systemwindow.h"
#include "web/weather.h"

using namespace std::chrono_literals;

namespace {
constexpr auto kConnectInterval = 5000ms;

void shadowed(host::Label &label, double points)
{
    label.setFont(host::designFont(QStringLiteral("微软雅黑"), points, true));
    label.setForeColor(Qt::white);
    label.setVisible(false);
}
} // namespace

WeatherElements::WeatherElements(QWidget *surface, Shell &shell)
    : Connect(shell.clock(), kConnectInterval, false)
    , Location(surface, QStringLiteral("Null"))
    , Temperature(surface, QStringLiteral("Null"))
    , Label1(surface, QStringLiteral("Null"))
{
    Location.setGeometry(1800, 840, 1575, 375);
    shadowed(Location, 9);
    Location.setAutoSize(true);
    Temperature.setGeometry(4635, 1440, 945, 585);
    shadowed(Temperature, 21.75);
    Temperature.setAlignment(Qt::AlignHCenter);
    Temperature.setAutoSize(true);
    Label1.setGeometry(4920, 2280, 405, 255);
    shadowed(Label1, 9);
    Label1.setAlignment(Qt::AlignHCenter);
    Label1.setAutoSize(true);
}

ChromeSpec WeatherWindow::design()
{
    ChromeSpec s
            = ChromeSpec::window(QStringLiteral("天气"), {10650, 6690}, {10695, 495}, 120, 600);
    s.backgroundPicture = QStringLiteral("weather-background.jpg");
    return s;
}

WeatherWindow::WeatherWindow(Shell &shell)
    : ChromeWindowOf<WeatherElements>(shell, design())
{
}

WeatherWindow::~WeatherWindow() = default;

void WeatherWindow::wireContent(WeatherElements &elements)
{
    elements.Connect.setHandler([this] { connectTick(); });
}

void WeatherWindow::contentLoaded()
{
    WeatherElements &c = this->c();
    c.Label1.move(c.Temperature.left() + 270, c.Temperature.top() + 600);
}

void WeatherWindow::fadeInEnded()
{
    WeatherElements &c = this->c();
    c.Location.setCaption(QStringLiteral("正在获取天气信息..."));
    c.Location.setVisible(true);
    c.Connect.setEnabled(true);
    // Read the moment the page is there; the poll's interval stays for a
    // page that is late.
    shell().system().readWeatherPage([this] {
        if (isLoaded())
            this->c().Connect.dueNow();
    });
}

void WeatherWindow::connectTick()
{
    WeatherElements &c = this->c();
    SystemWindow &system = shell().system();
    WeatherPage = system.weatherPageText();
    // A slow site is given its time: restarting the load here would mean
    // a site slower than one interval never shows.
    if (system.weatherPageLoading())
        return;
    const web::WeatherReading reading = web::readWeatherPage(WeatherPage);
    c.Connect.setEnabled(false);
    if (!reading.ok) {
        // A page without its markers (or the error page of a dead network)
        // says so instead of leaving an empty window.
        c.Location.setCaption(QStringLiteral("暂时无法获取天气信息，请检查网络后重新打开。"));
        c.Location.setVisible(true);
        return;
    }
    WeatherPlace = reading.place;
    WeatherTemperature = reading.temperature;
    WeatherState = reading.state;
    WeatherDetail = reading.detail;
    c.Location.setCaption(QStringLiteral("目前位置:") + WeatherPlace);
    c.Location.setVisible(true);
    c.Temperature.setCaption(WeatherTemperature + QStringLiteral("℃"));
    c.Temperature.setVisible(true);
    c.Label1.setCaption(WeatherDetail + QStringLiteral("\r\n") + WeatherState);
    c.Label1.setVisible(true);
}
