// Bad files on disk, a row each: every configuration file empty, missing,
// ten megabytes of random bytes, a folder in its place, or a number out of
// range; and the User folder full of files that only look like pictures and
// videos. The shell starts (or says files are missing), lists and opens what
// it can, says so for the rest, and never stops.
#include "apps/files/myfileswindow.h"
#include "apps/video/videoplayer.h"
#include "apps/viewer/imageviewer.h"
#include "core/bootscreen.h"
#include "core/configstore.h"
#include "core/messagewindow.h"
#include "apps/settings/settingswindow.h"
#include "desktop/desktop.h"

#include "testmain.h"
#include "testshell.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Bad { Empty, Missing, RandomBytes, Folder, HugeNumber, NegativeNumber };

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(bytes.data()), int(size / 4));
    return bytes;
}

// A PNG that claims 30000 x 30000 pixels and holds none of them.
QByteArray hugePngHeader()
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    char size[8];
    qToBigEndian<quint32>(30000, size);
    qToBigEndian<quint32>(30000, size + 4);
    ihdr += QByteArray(size, 8) + QByteArray("\x08\x06\x00\x00\x00", 5);
    char length[4];
    qToBigEndian<quint32>(13, length);
    return png + QByteArray(length, 4) + ihdr + QByteArray(4, '\0');
}

} // namespace

Q_DECLARE_METATYPE(Bad)

class TestBadFiles final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;

private Q_SLOTS:
    void configurationFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Bad>("bad");
        const QStringList files = {config::files::desktopWallpaper(),
                                   config::files::lock(),
                                   config::files::update(),
                                   config::files::key(),
                                   config::files::serverInformation(),
                                   config::files::icon(QStringLiteral("Bilibili.ini")),
                                   config::files::icon(QStringLiteral("OSstore.ini")),
                                   config::files::icon(QStringLiteral("OSweather.ini"))};
        const std::pair<Bad, const char *> kinds[] = {{Bad::Empty, "empty"},
                                                      {Bad::Missing, "missing"},
                                                      {Bad::RandomBytes, "10 MB of random bytes"},
                                                      {Bad::Folder, "a folder in its place"},
                                                      {Bad::HugeNumber, "a huge number"},
                                                      {Bad::NegativeNumber, "a negative number"}};
        for (const QString &file : files) {
            for (const auto &[bad, name] : kinds)
                QTest::newRow(qPrintable(file + QStringLiteral(": ") + QLatin1String(name)))
                        << file << bad;
        }
    }
    void configurationFile()
    {
        QFETCH(QString, file);
        QFETCH(Bad, bad);
        TestShell t({true, true});
        QFile::remove(t.path(file));
        switch (bad) {
        case Bad::Empty:
            t.writeFile(file, {});
            break;
        case Bad::Missing:
            break;
        case Bad::RandomBytes:
            t.writeFile(file, randomBytes(10 * 1024 * 1024));
            break;
        case Bad::Folder:
            QVERIFY(QDir().mkpath(t.path(file)));
            break;
        case Bad::HugeNumber:
            t.writeFile(file, "99999999999999999999999999\r\n");
            break;
        case Bad::NegativeNumber:
            t.writeFile(file, "-2147483649\r\n");
            break;
        }
        Shell &shell = t.build();
        shell.start();
        // Either the desktop, or the notice that files are missing.
        QVERIFY(t.stepUntil([&] {
            return !shell.boot().isLoaded() || (shell.FilesMissing && shell.message().isVisible());
        }));
        QVERIFY(!t.screen().hasEnded());
        if (shell.boot().isLoaded())
            return;
        t.rollUp();
        t.advance(3000);
        QVERIFY(shell.window<Desktop>().isVisible());
        QVERIFY(!t.screen().hasEnded());
    }

    void userFolder()
    {
        TestShell t({false, true});
        QFile good(t.path(QStringLiteral("User/示例视频.mkv")));
        QVERIFY(good.open(QIODevice::ReadOnly));
        const QByteArray video = good.readAll();
        QDir(t.path(QStringLiteral("User"))).removeRecursively();
        QDir().mkpath(t.path(QStringLiteral("User")));
        QImage img(640, 480, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            img.save(&buffer, "JPG");
        }
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            img.save(&buffer, "PNG");
        }
        t.writeFile(QStringLiteral("User/a-truncated.jpg"), jpeg.left(jpeg.size() / 3));
        t.writeFile(QStringLiteral("User/b-empty.jpg"), {});
        t.writeFile(QStringLiteral("User/c-png-named.jpg"), png);
        t.writeFile(QStringLiteral("User/d-huge-header.jpg"), hugePngHeader());
        t.writeFile(QStringLiteral("User/e-random.mkv"), randomBytes(256 * 1024));
        t.writeFile(QStringLiteral("User/f-truncated.mkv"), video.left(video.size() / 4));
        Shell &shell = t.build();
        MyFilesWindow &files = shell.window<MyFilesWindow>();
        files.show();
        QCOMPARE(C(files).List1.count(), 6);
        QVERIFY(t.stepUntil([&] { return files.thumbnailsPending() == 0; }));
        t.advance(17 * kFrame);
        QListWidget *list = C(files).List1.list();
        for (int row = 0; row < 4; ++row) {
            list->setCurrentRow(row);
            files.openCurrent();
            // What decodes opens (the PNG under a .jpg name, the readable
            // part of a truncated JPEG); the rest says it cannot.
            const bool opens = shell.window<ImageViewer>().isVisible();
            QVERIFY(opens
                    || t.messageText() == QStringLiteral("无法打开这张图片，文件可能已损坏。"));
            QCOMPARE(opens, row == 0 || row == 2);
            shell.window<ImageViewer>().unload();
            shell.message().unload();
        }
        for (int row = 4; row < 6; ++row) {
            list->setCurrentRow(row);
            files.openCurrent();
            host::MediaView &media = C(shell.window<VideoPlayer>()).MediaPlayer;
            QVERIFY(waitUntil(
                    [&] { return media.framesShown() > 0 || !media.errorText().isEmpty(); },
                    20000));
            QVERIFY(!t.screen().hasEnded());
        }
    }

    // What is not a regular file where a configuration file should be: the
    // screen never waits on it, and the file reads as unreadable.
    void specialFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::newRow("key.ini: a FIFO") << config::files::key() << "fifo";
        QTest::newRow("key.ini: a link to /dev/zero") << config::files::key() << "zero";
        QTest::newRow("Update.ini: a FIFO") << config::files::update() << "fifo";
        QTest::newRow("Bilibili.ini: a FIFO")
                << config::files::icon(QStringLiteral("Bilibili.ini")) << "fifo";
    }
    void specialFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        TestShell t;
        QFile::remove(t.path(file));
        const QByteArray path = QFile::encodeName(t.path(file));
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else
            QCOMPARE(::symlink("/dev/zero", path.constData()), 0);
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        DesktopElements &d = E(shell.window<Desktop>());
        if (file == config::files::key()) {
            // Unreadable: the lock stays shut and says why.
            QVERIFY(d.密码.isVisible());
            QCOMPARE(t.messageText(), QStringLiteral("无法读取密码文件，请检查文件权限。"));
        } else {
            QVERIFY(d.Weather.isVisible());
            // The icon whose file cannot be read stays where it was designed.
            QCOMPARE(d.Bilibili.geometry().topLeft(), QPointF(1320, 2760));
        }
        const qint64 clockBefore = t.clock().now();
        QVERIFY(t.stepUntil([&] { return t.clock().now() >= clockBefore + 2000; }));
        QVERIFY(!t.screen().hasEnded());
    }

    // A new password written over a key file that is no regular file
    // replaces it; over a huge one, its first four bytes are written and
    // the rest neither read nor written.
    void passwordOverASpecialKeyFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to /dev/zero") << "zero";
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("1 GB, four bytes of it written") << "huge";
    }
    void passwordOverASpecialKeyFile()
    {
        QFETCH(QString, kind);
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        const QString key = config::files::key();
        const QByteArray path = QFile::encodeName(t.path(key));
        QFile::remove(t.path(key));
        constexpr qint64 kHuge = qint64(1) << 30;
        if (kind == QLatin1String("zero"))
            QCOMPARE(::symlink("/dev/zero", path.constData()), 0);
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else {
            t.writeFile(key, QByteArray("\x7b\0\0\0", 4));
            QVERIFY(QFile::resize(t.path(key), kHuge));
        }
        t.askToSetPassword(QStringLiteral("111111"));
        t.settleMessage();
        t.click(E(shell.message()).确认按钮, Qt::LeftButton, {480, 480});
        QCOMPARE(t.messageText(), QStringLiteral("密码设置成功!"));
        struct stat info;
        QCOMPARE(::lstat(path.constData(), &info), 0);
        QVERIFY(S_ISREG(info.st_mode));
        QFile written(t.path(key));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.read(4), QByteArray("\x07\xb2\x01\x00", 4)); // 111111
        if (kind == QLatin1String("huge")) {
            QCOMPARE(qint64(info.st_size), kHuge);
            // Still a sparse file: nothing past the four bytes was written.
            QVERIFY(qint64(info.st_blocks) * 512 < 1024 * 1024);
        } else {
            QCOMPARE(qint64(info.st_size), 4);
        }
    }
};

PELORIX_TEST_MAIN(TestBadFiles)
#include "tst_badfiles.moc"
