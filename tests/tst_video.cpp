// The video player: its layout, a real file played through GStreamer with the
// frames painted by the window itself, the link to My Files, and closing.
#include "apps/files/myfileswindow.h"
#include "apps/video/videoplayer.h"

#include "testmain.h"
#include "testshell.h"

#include <QTest>

class TestVideo final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;

private Q_SLOTS:
    void emptyPlayerFromTheDockLayout()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        VideoPlayer &v = shell.videoPlayer();
        v.show();
        QCOMPARE(v.height(), 8655.0 + 600);
        QCOMPARE(v.titleBar().geometry(), QRectF(0, 0, 15750, 600));
        QCOMPARE(v.c().MediaPlayer.geometry(), QRectF(0, 600, 15750, 8655));
        QVERIFY(v.c().MediaPlayer.url().isEmpty());
        QCOMPARE(v.c().MediaPlayer.volume(), 50);
        t.advance(17 * kFrame);
        t.click(v.c().Openfile, Qt::RightButton, {100, 100});
        QVERIFY(!shell.myFiles().isLoaded());
        t.click(v.c().Openfile, Qt::LeftButton, {100, 100});
        QVERIFY(shell.myFiles().isVisible());
    }

    void playsTheSampleVideo()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        VideoPlayer &v = shell.videoPlayer();
        v.setUrl(t.path(QStringLiteral("User/示例视频.mkv")));
        v.show();
        host::MediaView &media = v.c().MediaPlayer;
        QVERIFY2(waitUntil([&] { return media.framesShown() > 2 || !media.errorText().isEmpty(); },
                           20000),
                 qPrintable(media.errorText()));
        QVERIFY2(media.errorText().isEmpty(), qPrintable(media.errorText()));
        QCOMPARE(media.lastFrame().size(), QSize(640, 360));
        QVERIFY(media.isPlaying());
        QVERIFY(waitUntil([&] { return media.duration() > 4000; }, 5000));

        // Closing unloads the window and ends the playback with it.
        t.click(v.closeButton());
        t.advance(17 * kFrame);
        QVERIFY(!v.isLoaded());
        v.show();
        QVERIFY(v.c().MediaPlayer.url().isEmpty());
        QCOMPARE(v.c().MediaPlayer.framesShown(), 0);
    }

    void unplayableFileSaysSo()
    {
        TestShell t({false, true});
        t.writeFile(QStringLiteral("User/broken.mkv"), "this is not a video");
        Shell &shell = t.build();
        VideoPlayer &v = shell.videoPlayer();
        v.setUrl(t.path(QStringLiteral("User/broken.mkv")));
        v.show();
        QVERIFY(waitUntil([&] { return !v.c().MediaPlayer.errorText().isEmpty(); }, 20000));
        QCOMPARE(v.c().MediaPlayer.framesShown(), 0);
    }
};

PELORIX_TEST_MAIN(TestVideo)
#include "tst_video.moc"
