// The network at its worst, one row per fault, every site answering so: the
// boot completes, each window that reads the web settles on its text, and
// the daily picture on disk stays the last good one.
#include "apps/anime/animeassistant.h"
#include "apps/settings/settingswindow.h"
#include "apps/weather/weatherwindow.h"
#include "core/systemwindow.h"

#include "net/http.h"
#include "host/picture.h"

#include "core/messagewindow.h"
#include "testmain.h"
#include "testshell.h"

#include <QFile>
#include <QTest>

using Mode = SampleSites::Mode;
using Site = SampleSites::Site;

class TestFaults final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;
    // Every transfer gives up after this long here, so a silent or trickling
    // server costs seconds, not the minute of the real bounds.
    static constexpr std::chrono::milliseconds kTransferBound{2000};
    // A step that waited on the network would take a whole transfer bound.
    static constexpr qint64 kLongestStepMs = 1000;

private Q_SLOTS:
    void initTestCase() { host::Http::setTimeoutCap(kTransferBound); }
    void everySiteFailing_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("readable"); // the pages still read as they should
        QTest::newRow("connection refused") << Mode::Unreachable << false;
        QTest::newRow("404") << Mode::NotFound << false;
        QTest::newRow("500") << Mode::ServerError << false;
        QTest::newRow("a redirect loop") << Mode::RedirectLoop << false;
        QTest::newRow("an empty 200") << Mode::Empty << false;
        QTest::newRow("junk") << Mode::Malformed << false;
        QTest::newRow("50 MB pages, a 100 MB picture") << Mode::Huge << false;
        QTest::newRow("bytes that are not UTF-8") << Mode::InvalidUtf8 << false;
        QTest::newRow("pages in GBK") << Mode::Gbk << true;
        QTest::newRow("a server that never answers") << Mode::Silent << false;
        QTest::newRow("one byte a second") << Mode::Trickle << false;
    }
    void everySiteFailing()
    {
        QFETCH(Mode, mode);
        QFETCH(bool, readable);
        TestShell t;
        const QString picture = QStringLiteral("壁纸/必应美图.jpg");
        // The last good picture, two days old, so that the boot wants a new one.
        const QByteArray lastGood = SampleSites::dailyPictureJpeg(QDate(2026, 1, 1));
        t.writeFile(picture, lastGood);
        QFile(t.path(picture))
                .setFileTime(QDateTime::currentDateTime().addDays(-2),
                             QFileDevice::FileModificationTime);
        for (Site s : {Site::Daily, Site::Picture, Site::Developer, Site::Anime, Site::Weather})
            t.sites().setMode(s, mode);
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp(); // automatic updating is on: the developer page is read
        QVERIFY(t.stepUntil([&] { return !E(shell.system()).Updateservice.enabled(); }, 30000));
        const QString result = C(shell.window<SettingsWindow>()).Result.caption();
        QVERIFY2(!result.isEmpty() && result != QStringLiteral("正在连接至远程服务器..."),
                 qPrintable(result));
        if (readable)
            QCOMPARE(result, QStringLiteral("已经是最新版本了！"));
        // A page past the size cap is not read at all: no new version.
        if (mode == Mode::Huge)
            QCOMPARE(result, QStringLiteral("网络连接异常，请检查您的网络后再试。"));

        WeatherWindow &weather = shell.window<WeatherWindow>();
        weather.show();
        const QString failed = QStringLiteral("暂时无法获取天气信息，请检查网络后重新打开。");
        QVERIFY(t.stepUntil(
                [&] {
                    const QString shown = C(weather).Location.caption();
                    return shown == failed || shown.startsWith(QStringLiteral("目前位置:"));
                },
                30000));
        QVERIFY2(C(weather).Location.caption().startsWith(QStringLiteral("目前位置:")) == readable,
                 qPrintable(C(weather).Location.caption()));
        weather.unload();

        AnimeAssistant &anime = shell.window<AnimeAssistant>();
        anime.show();
        QVERIFY(t.stepUntil([&] { return !anime.timelineLoading(); }, 30000));
        if (readable)
            QCOMPARE(C(anime).内容.front()->caption(), AnimeAssistant::hint());
        anime.unload();

        // Only a picture that decodes ever replaces the last good one.
        if (!readable)
            QCOMPARE(t.readFile(picture), lastGood);
        QVERIFY(host::isPicture(t.readFile(picture)));
        QVERIFY2(t.longestStepMs() < kLongestStepMs,
                 qPrintable(
                         QStringLiteral("the screen's thread stood %1 ms").arg(t.longestStepMs())));
    }
};

PELORIX_TEST_MAIN(TestFaults)
#include "tst_faults.moc"
