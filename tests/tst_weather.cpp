// The weather page reader and the weather window on the manual clock.
#include "apps/weather/weatherwindow.h"
#include "core/systemwindow.h"
#include "net/htmlserializer.h"
#include "web/weather.h"

#include "testmain.h"
#include "testshell.h"

#include <QTest>

using Site = SampleSites::Site;
using Mode = SampleSites::Mode;

// Each reader row is serialised with host::documentInnerHtml before web::readWeatherPage sees it,
// so the reader works on that form and not on the raw sample page.
class TestWeather final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;

private Q_SLOTS:
    // Each failing row breaks one marker of the sample page, and the expected fields show how far
    // the reader gets before it stops.
    void reader_data()
    {
        const QString page = SampleSites::weatherPage();
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("detail");
        QTest::newRow("sample page") << page << true << "广州"
                                     << "21"
                                     << "多云"
                                     << "16 ~ 23";
        QTest::newRow("no cityname")
                << QString(page).replace(QStringLiteral("cityname"), QStringLiteral("city"))
                << false << ""
                << ""
                << ""
                << "";
        // A longer place name makes the whole reading fail, leaving even the place empty, rather
        // than giving a shortened name.
        QTest::newRow("name too long for its window") << QString(page).replace(
                QStringLiteral("'广州'"), QStringLiteral("'广州市天河区珠江新城'"))
                                                      << false << ""
                                                      << ""
                                                      << ""
                                                      << "";
        // Once "now" is renamed, the place is still read but nothing after it is.
        QTest::newRow("no now") << QString(page).replace(QStringLiteral("\"now\""),
                                                         QStringLiteral("\"cur\""))
                                << false << "广州"
                                << ""
                                << ""
                                << "";
        // Extra text before the closing dd pushes it past the range the reader searches, so the
        // temperature is kept but state and detail come back empty.
        QTest::newRow("closing dd past the window") << QString(page).replace(
                QStringLiteral("16 ~ 23℃"), QStringLiteral("16 ~ 23℃ 东北风三级 空气质量良好"))
                                                    << false << "广州"
                                                    << "21"
                                                    << ""
                                                    << "";
        QTest::newRow("error page") << QStringLiteral("<h1>无法访问此页面</h1>") << false << ""
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("empty") << QString() << false << ""
                               << ""
                               << ""
                               << "";
    }
    void reader()
    {
        QFETCH(QString, html);
        QFETCH(bool, ok);
        QFETCH(QString, place);
        QFETCH(QString, temperature);
        QFETCH(QString, state);
        QFETCH(QString, detail);
        const web::WeatherReading r = web::readWeatherPage(host::documentInnerHtml(html.toUtf8()));
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.place, place);
        QCOMPARE(r.temperature, temperature);
        QCOMPARE(r.state, state);
        QCOMPARE(r.detail, detail);
    }

    // The system window is loaded first because the page reader used here, Spareserver, belongs to
    // it.
    void windowReadsThePageAfterFadingIn()
    {
        TestShell t;
        Shell &shell = t.build();
        shell.system().load();
        WeatherWindow &w = shell.window<WeatherWindow>();
        w.show();
        WeatherElements &c = C(w);
        QCOMPARE(c.Label1.geometry().topLeft(), QPointF(4905, 2040));
        QVERIFY(!c.Location.isVisible() && !c.Temperature.isVisible() && !c.Label1.isVisible());
        t.advance(17 * kFrame);
        // After 17 frames, the Connect control is enabled, the reader is silent and only the
        // loading caption shows.
        QVERIFY(c.Connect.enabled());
        QVERIFY(E(shell.system()).Spareserver.silent());
        QCOMPARE(c.Location.caption(), QStringLiteral("正在获取天气信息..."));
        QVERIFY(!c.Temperature.isVisible());
        // Read in the frame after the page has arrived, not at the poll's
        // next tick five seconds on.
        QVERIFY(waitUntil([&] { return !E(shell.system()).Spareserver.busy(); }));
        // waitUntil waits in real time for the load, and then one manual frame must be enough for
        // the window to show the reading.
        t.advance(kFrame);
        QVERIFY(!c.Connect.enabled());
        QCOMPARE(c.Location.caption(), QStringLiteral("目前位置:广州"));
        QCOMPARE(c.Temperature.caption(), QStringLiteral("21℃"));
        // Detail and state are joined with CR LF, the temperature gets "℃" appended, the place
        // gets a prefix, and Connect is disabled once a reading is shown.
        QCOMPARE(c.Label1.caption(), QStringLiteral("16 ~ 23\r\n多云"));
        QVERIFY(c.Location.isVisible() && c.Temperature.isVisible() && c.Label1.isVisible());
        QCOMPARE(w.WeatherState, QStringLiteral("多云"));
    }

    // The manual clock's 5000 ms pass at once, so the poll runs while the site's 1500 ms real-time
    // delay is still pending.
    void aSiteSlowerThanThePollStillShows()
    {
        TestShell t;
        t.sites().setMode(Site::Weather, Mode::Slow);
        t.sites().setSlowDelay(std::chrono::milliseconds(1500));
        Shell &shell = t.build();
        shell.system().load();
        WeatherWindow &w = shell.window<WeatherWindow>();
        w.show();
        t.advance(17 * kFrame);
        host::PageReader &page = E(shell.system()).Spareserver;
        // Comparing the navigation count before and after the poll shows the poll did not restart
        // the load.
        const int before = page.navigations();
        // The poll finds the page still loading and leaves it be.
        t.advance(5000);
        QVERIFY(page.busy());
        QCOMPARE(page.navigations(), before);
        QVERIFY(C(w).Connect.enabled());
        QCOMPARE(C(w).Location.caption(), QStringLiteral("正在获取天气信息..."));
        QVERIFY(waitUntil([&] { return !page.busy(); }));
        // The next poll tick, 5000 ms later, reads the page that has now arrived.
        t.advance(5000);
        QCOMPARE(C(w).Temperature.caption(), QStringLiteral("21℃"));
        QVERIFY(!C(w).Connect.enabled());
    }

    // An unreachable site still ends the load; after the next poll Connect is disabled, the
    // location shows the failure text and the temperature stays hidden.
    void deadSiteSaysSo()
    {
        TestShell t;
        t.sites().setMode(Site::Weather, Mode::Unreachable);
        Shell &shell = t.build();
        shell.system().load();
        WeatherWindow &w = shell.window<WeatherWindow>();
        w.show();
        t.advance(17 * kFrame);
        QVERIFY(waitUntil([&] { return !E(shell.system()).Spareserver.busy(); }));
        t.advance(5000);
        QVERIFY(!C(w).Connect.enabled());
        QVERIFY(C(w).Location.isVisible());
        QVERIFY(C(w).Location.caption().contains(QStringLiteral("无法获取天气信息")));
        QVERIFY(!C(w).Temperature.isVisible());
    }
};

PELORIX_TEST_MAIN(TestWeather)
#include "tst_weather.moc"
