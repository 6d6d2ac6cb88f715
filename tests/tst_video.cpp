// The video player: its layout, a real file played through GStreamer with the
// frames painted by the window itself, the link to My Files, and closing.
#include "apps/files/myfileswindow.h"
#include "apps/video/videoplayer.h"

#include "testmain.h"
#include "testshell.h"

#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

// The layout and click checks run on the manual clock, while playback checks wait on real time
// with waitUntil, allowing up to 20000 ms for the first frames.
class TestVideo final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;

    // The player showing the sample video of the User folder.
    static VideoPlayer &playSample(TestShell &t)
    {
        // The address is set before show(), so the player already has the sample file when it
        // opens.
        VideoPlayer &v = t.build().window<VideoPlayer>();
        v.setUrl(t.path(QStringLiteral("User/示例视频.mkv")));
        v.show();
        return v;
    }

private Q_SLOTS:
    // With no file, the media view fills the window below the 600-high title bar at 15750 by 8655,
    // so the window is 8655 + 600 = 9255 high, with volume starting at 50.
    void emptyPlayerFromTheDockLayout()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        VideoPlayer &v = shell.window<VideoPlayer>();
        v.show();
        QCOMPARE(v.height(), 8655.0 + 600);
        QCOMPARE(v.titleBar().geometry(), QRectF(0, 0, 15750, 600));
        QCOMPARE(C(v).MediaPlayer.geometry(), QRectF(0, 600, 15750, 8655));
        QVERIFY(C(v).MediaPlayer.url().isEmpty());
        QCOMPARE(C(v).MediaPlayer.volume(), 50);
        // Seventeen frames of 16 ms, 272 ms on the manual clock, pass before the clicks, the same
        // wait the other window tests use.
        t.advance(17 * kFrame);
        // Only a left click on Openfile may open My Files; after the right click the window must
        // still be unloaded.
        t.click(C(v).Openfile, Qt::RightButton, {100, 100});
        QVERIFY(!shell.window<MyFilesWindow>().isLoaded());
        t.click(C(v).Openfile, Qt::LeftButton, {100, 100});
        QVERIFY(shell.window<MyFilesWindow>().isVisible());
    }

    void playsTheSampleVideo()
    {
        TestShell t({false, true});
        VideoPlayer &v = playSample(t);
        host::MediaView &media = C(v).MediaPlayer;
        // The wait ends on more than two frames or on any error text, so a failed pipeline stops
        // it early and its text becomes the failure message.
        QVERIFY2(waitUntil([&] { return media.framesShown() > 2 || !media.errorText().isEmpty(); },
                           20000),
                 qPrintable(media.errorText()));
        QVERIFY2(media.errorText().isEmpty(), qPrintable(media.errorText()));
        QCOMPARE(media.lastFrame().size(), QSize(640, 360));
        QVERIFY(media.isPlaying());
        // The duration is polled on its own with a 5000 ms limit, and more than 4000 ms is
        // expected.
        QVERIFY(waitUntil([&] { return media.duration() > 4000; }, 5000));

        // Closing unloads the window and ends the playback with it.
        t.click(v.closeButton());
        t.advance(17 * kFrame);
        // Showing the window again after the unload must start with no address and a frame count
        // of 0.
        QVERIFY(!v.isLoaded());
        v.show();
        QVERIFY(C(v).MediaPlayer.url().isEmpty());
        QCOMPARE(C(v).MediaPlayer.framesShown(), 0);
    }

    // A click on the seek or the volume bar goes where it points; pausing
    // and playing again keeps the place.
    void barsJumpToTheClick()
    {
        TestShell t({false, true});
        VideoPlayer &v = playSample(t);
        host::MediaView &media = C(v).MediaPlayer;
        QVERIFY(waitUntil([&] { return media.duration() > 4000 && media.framesShown() > 2; },
                          20000));
        // Exactly two sliders are expected. Neither is named, so the wider one is taken as the
        // seek bar and the other as the volume bar.
        const QList<QSlider *> bars = media.widget()->findChildren<QSlider *>();
        QCOMPARE(bars.size(), 2);
        QSlider *seek = bars[0]->width() > bars[1]->width() ? bars[0] : bars[1];
        QSlider *volume = seek == bars[0] ? bars[1] : bars[0];
        auto *play = media.widget()->findChild<QToolButton *>();

        // Clicking at nine tenths of the bar must jump there, so the value is at least 80, and the
        // media volume must follow the slider.
        QTest::mouseClick(volume, Qt::LeftButton, {},
                          QPoint(volume->width() * 9 / 10, volume->height() / 2));
        QVERIFY2(volume->value() >= 80, qPrintable(QString::number(volume->value())));
        QCOMPARE(media.volume(), volume->value());

        QTest::mouseClick(play, Qt::LeftButton); // pause
        QVERIFY(waitUntil([&] { return !media.isPlaying(); }, 5000));
        // While paused, the seek bar must match the media position to within 500.
        QVERIFY(std::abs(seek->value() - media.position()) < 500);
        QTest::mouseClick(seek, Qt::LeftButton, {},
                          QPoint(seek->width() * 3 / 4, seek->height() / 2));
        // For a duration of 5000 ms the target is 3750 and the slack 500, so the bar must read
        // from 3251 to 4249.
        const qint64 target = media.duration() * 3 / 4;
        const qint64 slack = media.duration() / 10;
        QVERIFY2(std::abs(seek->value() - target) < slack,
                 qPrintable(QString::number(seek->value())));
        QVERIFY(waitUntil([&] { return std::abs(media.position() - target) < slack; }, 5000));
        QTest::mouseClick(play, Qt::LeftButton); // play on from there
        QVERIFY(waitUntil([&] { return media.isPlaying(); }, 5000));
        // Passing the target shows that playback went on from the seek point, and the bar must not
        // fall back below target - slack.
        QVERIFY(waitUntil([&] { return media.position() > target; }, 5000));
        QVERIFY2(seek->value() >= target - slack, qPrintable(QString::number(seek->value())));
    }

    // The file is written before the shell is built, and its text bytes must produce the fixed
    // error text and no frames.
    void unplayableFileSaysSo()
    {
        TestShell t({false, true});
        t.writeFile(QStringLiteral("User/broken.mkv"), "this is not a video");
        Shell &shell = t.build();
        VideoPlayer &v = shell.window<VideoPlayer>();
        v.setUrl(t.path(QStringLiteral("User/broken.mkv")));
        v.show();
        QVERIFY(waitUntil([&] { return !C(v).MediaPlayer.errorText().isEmpty(); }, 20000));
        QCOMPARE(C(v).MediaPlayer.errorText(),
                 QStringLiteral("无法播放此视频，文件可能已损坏或格式不受支持。"));
        QCOMPARE(C(v).MediaPlayer.framesShown(), 0);
    }
};

PELORIX_TEST_MAIN(TestVideo)
#include "tst_video.moc"
