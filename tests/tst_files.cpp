// My Files and the image viewer: the listing of the User folder, double
// clicks on its items, the viewer's fresh window and its size warning.
#include "apps/files/myfileswindow.h"
#include "apps/video/videoplayer.h"
#include "apps/viewer/imageviewer.h"
#include "core/messagewindow.h"

#include "testmain.h"
#include "testshell.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Encodes a w by h picture filled with one colour as JPEG bytes in memory; the thumbnail checks
// below look for that colour, 80, 140, 200, within 8 per channel, since JPEG shifts it slightly.
QByteArray jpeg(int w, int h,
                QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone)
{
    // The source has no alpha channel, so a pixel with alpha 0 in a tile cannot come from the
    // photo and must be the tile's empty margin.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(80, 140, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setTransformation(turn); // written as the EXIF orientation
    writer.write(img);
    return bytes;
}

} // namespace

// Each test builds its own shell and User folder, writes only the files it needs, then drives My
// Files, the viewer and the player through clicks and simulated time; advancing 17 frames of
// kFrame ms lets a show, close or fade finish.
class TestFiles final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;

    // Removing and recreating the folder makes every test start from only the files it writes;
    // before this, the folder may hold the shell's own samples, such as the video read at the
    // start of namesThatAreNotUtf8.
    static void clearUser(TestShell &t)
    {
        QDir(t.path(QStringLiteral("User"))).removeRecursively();
        QDir().mkpath(t.path(QStringLiteral("User")));
    }
    // Reads the item texts in display order, so a comparison checks both which files are listed
    // and their sorting.
    static QStringList listed(MyFilesWindow &w)
    {
        QStringList names;
        for (int i = 0; i < C(w).List1.count(); ++i)
            names << C(w).List1.itemText(i);
        return names;
    }
    // The list's rectangles are in pixels but the shell's click positions are in units 15 times
    // larger, matching geometry checks like 1600 * 15; a row centred at pixel (40, 12) is clicked
    // at (600, 180).
    static void doubleClickItem(TestShell &t, MyFilesWindow &w, int row)
    {
        QListWidget *list = C(w).List1.list();
        const QPoint p = list->visualItemRect(list->item(row)).center();
        t.doubleClick(C(w).List1, QPointF(p.x() * 15.0, p.y() * 15.0));
    }

private Q_SLOTS:
    // The expected list is sorted by name and keeps the undecodable broken.jpg and clip.mkv.part,
    // while b.JPG, c.jpeg, d.mp4 and notes.txt are left out.
    void listsPicturesAndVideosByName()
    {
        TestShell t({false, true});
        clearUser(t);
        t.writeFile(QStringLiteral("User/a.jpg"), jpeg(320, 200));
        t.writeFile(QStringLiteral("User/b.JPG"), jpeg(10, 10));
        t.writeFile(QStringLiteral("User/c.jpeg"), jpeg(10, 10));
        t.writeFile(QStringLiteral("User/d.mp4"), "x");
        t.writeFile(QStringLiteral("User/clip.mkv.part"), "x");
        t.writeFile(QStringLiteral("User/e.mkv"), "x");
        t.writeFile(QStringLiteral("User/broken.jpg"), "not a picture");
        t.writeFile(QStringLiteral("User/notes.txt"), "x");
        Shell &shell = t.build();
        MyFilesWindow &w = shell.window<MyFilesWindow>();
        w.show();
        // Waiting until no thumbnail is pending makes the tile sizes below final rather than
        // placeholders.
        QVERIFY(t.stepUntil([&] { return w.thumbnailsPending() == 0; }));
        QCOMPARE(listed(w), QStringList({"a.jpg", "broken.jpg", "clip.mkv.part", "e.mkv"}));
        QCOMPARE(w.NextIcon, 4);
        QCOMPARE(w.imageList().size(), 3);
        for (const QPixmap &icon : w.imageList())
            QCOMPARE(icon.size(), QSize(48, 48));
        // The list spans the full width from y 1100 down to y 6075, so its height is 6075 - 1100 =
        // 4975 units.
        QCOMPARE(C(w).List1.geometry(), QRectF(0, 1100, 10080, 6075 - 1100));
        QCOMPARE(w.titleBar().height(), 600.0);
        QCOMPARE(C(w).Picture2.height(), 600.0);
    }

    // Every name shows at once; the thumbnails are decoded beside the
    // screen and fill in, keeping the photos' EXIF orientation; closing
    // mid-way and opening again starts afresh.
    void thumbnailsFillInBesideTheScreen()
    {
        TestShell t({false, true});
        clearUser(t);
        // The zero-padded numbers, p00 to p11, keep name order equal to number order; pictures
        // this large take long enough to decode that thumbnails are still pending right after
        // show.
        for (int i = 0; i < 12; ++i)
            t.writeFile(QStringLiteral("User/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                        jpeg(2400, 800));
        // The q name sorts after every p name, so the rotated picture is the last item and its
        // tile is at index 13.
        t.writeFile(QStringLiteral("User/q-turned.jpg"),
                    jpeg(2400, 800, QImageIOHandler::TransformationRotate90));
        Shell &shell = t.build();
        MyFilesWindow &w = shell.window<MyFilesWindow>();
        w.show();
        QCOMPARE(C(w).List1.count(), 13);
        // No time has passed since show, so the names are already listed while at least one tile
        // is still being decoded.
        QVERIFY(w.thumbnailsPending() > 0);
        const QImage placeholder = MyFilesWindow::placeholderTile();
        QCOMPARE(w.imageList().at(1).toImage().pixelColor(24, 24), placeholder.pixelColor(24, 24));
        // Closing before decoding finishes, then advancing, must fully unload the window; the
        // second show then has to list and decode everything again.
        t.click(w.closeButton()); // closed mid-way
        t.advance(17 * kFrame);
        QVERIFY(!w.isLoaded());
        w.show();
        QCOMPARE(C(w).List1.count(), 13);
        QVERIFY(t.stepUntil([&] { return w.thumbnailsPending() == 0; }));
        const auto photo = [](const QImage &tile, int x, int y) {
            const QColor c = tile.pixelColor(x, y); // the photo's blue, give or take JPEG
            return std::abs(c.red() - 80) < 8 && std::abs(c.green() - 140) < 8
                    && std::abs(c.blue() - 200) < 8;
        };
        // Tiles 1 to 13 belong to the thirteen pictures; each centre pixel must hold the photo's
        // colour, not the placeholder's.
        for (int i = 1; i <= 13; ++i)
            QVERIFY(photo(w.imageList().at(i).toImage(), 24, 24));
        // Wide photos lie across the tile; the turned one stands upright.
        const QImage wide = w.imageList().at(1).toImage();
        const QImage upright = w.imageList().at(13).toImage();
        // A 2400 by 800 picture is three times as wide as tall, so in a 48-pixel tile it fills the
        // width but only about 16 rows: (2, 24) is photo and (24, 2) is empty; the rotated one is
        // 800 by 2400 upright, so the reverse holds.
        QVERIFY(photo(wide, 2, 24));
        QCOMPARE(wide.pixelColor(24, 2).alpha(), 0);
        QVERIFY(photo(upright, 24, 2));
        QCOMPARE(upright.pixelColor(2, 24).alpha(), 0);
    }

    void emptyOrMissingFolderListsNothing()
    {
        TestShell t({false, true});
        clearUser(t);
        Shell &shell = t.build();
        shell.window<MyFilesWindow>().show();
        QCOMPARE(C(shell.window<MyFilesWindow>()).List1.count(), 0);
        // With an empty list there is no current item, so a double click must open no viewer.
        C(shell.window<MyFilesWindow>()).List1.onDoubleClick(); // no current item: nothing happens
        QVERIFY(!shell.window<ImageViewer>().isLoaded());
        shell.window<MyFilesWindow>().unload();
        // Deleting the folder itself checks that a missing folder also lists nothing rather than
        // failing.
        QDir(t.path(QStringLiteral("User"))).removeRecursively();
        shell.window<MyFilesWindow>().show();
        QCOMPARE(C(shell.window<MyFilesWindow>()).List1.count(), 0);
    }

    void listIsBuiltWhenTheWindowLoads()
    {
        TestShell t({false, true});
        clearUser(t);
        t.writeFile(QStringLiteral("User/a.jpg"), jpeg(40, 40));
        Shell &shell = t.build();
        MyFilesWindow &w = shell.window<MyFilesWindow>();
        w.show();
        t.advance(17 * kFrame);
        // This file is added after the list was built; minimising keeps the window loaded, so
        // showing it again must still list one item.
        t.writeFile(QStringLiteral("User/b.jpg"), jpeg(40, 40));
        t.click(w.minimizeButton());
        w.show();
        QCOMPARE(C(w).List1.count(), 1);
        t.click(w.closeButton());
        t.advance(17 * kFrame);
        QVERIFY(!w.isLoaded());
        // Only after a close has unloaded the window does showing it rebuild the list from the
        // folder, now two items.
        w.show();
        QCOMPARE(C(w).List1.count(), 2);
    }

    void doubleClickOpensPictures()
    {
        TestShell t({false, true});
        clearUser(t);
        t.writeFile(QStringLiteral("User/low.jpg"), jpeg(1600, 590));
        t.writeFile(QStringLiteral("User/tall.jpg"), jpeg(400, 700));
        t.writeFile(QStringLiteral("User/wide.jpg"), jpeg(3000, 200));
        Shell &shell = t.build();
        MyFilesWindow &files = shell.window<MyFilesWindow>();
        files.show();
        t.advance(17 * kFrame);
        ImageViewer &viewer = shell.window<ImageViewer>();

        // Rows sort as low, tall, wide; low.jpg, 1600 by 590, is placed under the 600-unit title
        // bar at its pixel size times 15.
        doubleClickItem(t, files, 0);
        QVERIFY(viewer.isVisible());
        QCOMPARE(C(viewer).Picture2.geometry(), QRectF(0, 600, 1600 * 15, 590 * 15));
        QCOMPARE(viewer.titleBar().geometry(), QRectF(0, 0, 19995, 600));
        t.advance(17 * kFrame);
        QCOMPARE(viewer.opacity(), 255);
        QVERIFY(!shell.message().isLoaded()); // 590 pixels fit

        // The viewer covers My Files; the user moves it aside first.
        viewer.move(0, 14000);
        // The tall picture, 700 pixels high, warns that it may not fit, while the 590-pixel one
        // did not.
        doubleClickItem(t, files, 1);
        QCOMPARE(viewer.FadeAlpha, 0); // a fresh window fades in again
        t.advance(kFrame);
        QVERIFY(shell.message().isVisible());
        QCOMPARE(E(shell.message()).Label3.caption(),
                 QStringLiteral("图片尺寸过大，显示可能不完全"));
        // The size warning shows no confirm button.
        QVERIFY(!E(shell.message()).确认按钮.isVisible());
        shell.message().unload();

        viewer.move(0, 14000);
        doubleClickItem(t, files, 2);
        t.advance(17 * kFrame);
        // A 3000 by 200 picture is wider than the screen yet raises no warning; only its height
        // led to one.
        QVERIFY(!shell.message().isLoaded()); // wide but low: no warning
        QCOMPARE(C(viewer).Picture2.width(), 3000 * 15.0);
    }

    // Names that are not UTF-8 are listed, their pictures shown and opened,
    // their videos played.
    void namesThatAreNotUtf8()
    {
        TestShell t({false, true});
        // The sample video is read before clearUser deletes it, so a real playable clip can be
        // written under a new name.
        QFile sample(t.path(QStringLiteral("User/示例视频.mkv")));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray video = sample.readAll();
        clearUser(t);
        // Paths are built as raw bytes and files created with POSIX open, so names holding bytes
        // that are not UTF-8 reach the file system unchanged, which a QString path could not
        // carry.
        const QByteArray user = QFile::encodeName(t.path(QStringLiteral("User")));
        const auto writeRaw = [&](const QByteArray &name, const QByteArray &bytes) {
            QFile f;
            const QByteArray path = user + '/' + name;
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
            // The QFile takes over the descriptor and closes it when f leaves the lambda.
            QVERIFY(fd >= 0 && f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
            f.write(bytes);
        };
        writeRaw("photo-\xff\xfe.jpg", jpeg(320, 200));
        writeRaw("clip-\xe9.mkv", video);
        Shell &shell = t.build();
        MyFilesWindow &files = shell.window<MyFilesWindow>();
        files.show();
        // Both names are listed; clip sorts before photo, so row 0 is the video and row 1 the
        // picture.
        QCOMPARE(C(files).List1.count(), 2);
        QVERIFY(t.stepUntil([&] { return files.thumbnailsPending() == 0; }));
        // The picture's tile must be opaque and not plain grey (192, 192, 192), meaning the photo
        // was actually decoded despite its name.
        QCOMPARE(files.imageList().at(1).toImage().pixelColor(24, 24).alpha(), 255);
        QVERIFY(files.imageList().at(1).toImage().pixelColor(24, 24) != QColor(192, 192, 192));
        t.advance(17 * kFrame);
        doubleClickItem(t, files, 1);
        QVERIFY(shell.window<ImageViewer>().isVisible());
        QCOMPARE(C(shell.window<ImageViewer>()).Picture2.width(), 320 * 15.0);
        shell.window<ImageViewer>().unload();
        doubleClickItem(t, files, 0);
        host::MediaView &media = C(shell.window<VideoPlayer>()).MediaPlayer;
        // Real time, not simulated, is waited for up to 20 seconds: either a frame is shown or the
        // player reports an error, whose text the failure message then prints.
        QVERIFY2(waitUntil([&] { return media.framesShown() > 0 || !media.errorText().isEmpty(); },
                           20000),
                 qPrintable(media.errorText()));
        QVERIFY2(media.errorText().isEmpty(), qPrintable(media.errorText()));
    }

    void brokenPictureAndVideos()
    {
        TestShell t({false, true});
        clearUser(t);
        // A file named .jpg that is not a picture is refused with a message and no viewer; a .mkv
        // holding one byte is still handed to the player, and only its path and visibility are
        // checked.
        t.writeFile(QStringLiteral("User/broken.jpg"), "not a picture");
        t.writeFile(QStringLiteral("User/movie.mkv"), "x");
        Shell &shell = t.build();
        MyFilesWindow &files = shell.window<MyFilesWindow>();
        files.show();
        t.advance(17 * kFrame);
        doubleClickItem(t, files, 0);
        QVERIFY(!shell.window<ImageViewer>().isLoaded());
        QCOMPARE(E(shell.message()).Label3.caption(),
                 QStringLiteral("无法打开这张图片，文件可能已损坏。"));
        shell.message().unload();
        doubleClickItem(t, files, 1);
        QCOMPARE(C(shell.window<VideoPlayer>()).MediaPlayer.url(),
                 t.path(QStringLiteral("User/movie.mkv")));
        QVERIFY(shell.window<VideoPlayer>().isVisible());
    }

    // Only regular files are listed and opened: a FIFO, a folder or a
    // socket named like a picture or a video is skipped, and one put in
    // place of a listed file is refused at once instead of being waited on.
    void onlyFilesAreListedAndOpened()
    {
        TestShell t({false, true});
        clearUser(t);
        // A FIFO named like a picture and a folder named like a video must both be left out of the
        // list.
        QVERIFY(::mkfifo(QFile::encodeName(t.path(QStringLiteral("User/pipe.jpg"))), 0600) == 0);
        QVERIFY(QDir().mkpath(t.path(QStringLiteral("User/folder.mkv"))));
        t.writeFile(QStringLiteral("User/a.jpg"), jpeg(20, 20));
        t.writeFile(QStringLiteral("User/b.mkv"), "x");
        Shell &shell = t.build();
        MyFilesWindow &files = shell.window<MyFilesWindow>();
        files.show();
        t.advance(17 * kFrame);
        QCOMPARE(listed(files), QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.mkv")}));
        // The listed files are swapped for FIFOs after listing; reading a FIFO with no writer
        // would block, so opening must refuse at once with the usual message.
        for (const char *name : {"User/a.jpg", "User/b.mkv"}) {
            const QString path = t.path(QString::fromLatin1(name));
            QVERIFY(QFile::remove(path));
            QVERIFY(::mkfifo(QFile::encodeName(path), 0600) == 0);
        }
        doubleClickItem(t, files, 0);
        QVERIFY(!shell.window<ImageViewer>().isLoaded());
        QCOMPARE(t.messageText(), QStringLiteral("无法打开这张图片，文件可能已损坏。"));
        shell.message().unload();
        doubleClickItem(t, files, 1);
        QVERIFY(!shell.window<VideoPlayer>().isLoaded());
        QCOMPARE(t.messageText(), QStringLiteral("无法播放此视频，文件可能已损坏或格式不受支持。"));
    }

    // A picture or a video that is a link to a regular file is listed,
    // shown and opened like the file itself.
    void linksToFilesAreFiles()
    {
        TestShell t({false, true});
        clearUser(t);
        // The targets live outside User and are deleted with the temporary folder when the test
        // returns.
        QTemporaryDir elsewhere;
        const QString picture = elsewhere.filePath(QStringLiteral("photo.jpg"));
        const QString video = elsewhere.filePath(QStringLiteral("clip.mkv"));
        {
            // The inner scope closes both files, so their bytes are on disk before the links are
            // made and read.
            QFile f(picture);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(jpeg(320, 200));
            QFile v(video);
            QVERIFY(v.open(QIODevice::WriteOnly));
            v.write("x");
        }
        // QFile::link makes symbolic links here, so the listing must follow them to the regular
        // files they point to.
        QVERIFY(QFile::link(picture, t.path(QStringLiteral("User/a.jpg"))));
        QVERIFY(QFile::link(video, t.path(QStringLiteral("User/b.mkv"))));
        Shell &shell = t.build();
        MyFilesWindow &files = shell.window<MyFilesWindow>();
        files.show();
        QVERIFY(t.stepUntil([&] { return files.thumbnailsPending() == 0; }));
        QCOMPARE(listed(files), QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.mkv")}));
        t.advance(17 * kFrame);
        doubleClickItem(t, files, 0);
        QVERIFY(shell.window<ImageViewer>().isVisible());
        QCOMPARE(C(shell.window<ImageViewer>()).Picture2.width(), 320 * 15.0);
        // The viewer is only hidden, not unloaded, before the video row is opened.
        shell.window<ImageViewer>().hide();
        doubleClickItem(t, files, 1);
        QVERIFY(shell.window<VideoPlayer>().isVisible());
    }
};

PELORIX_TEST_MAIN(TestFiles)
#include "tst_files.moc"
