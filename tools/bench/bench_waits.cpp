// What the screen's thread goes through while work runs beside it, with the
// shell on the harness and a real 16 ms frame timer driving its clock:
//   pelorix-bench-waits make DIR        writes 50 photos of 12 megapixels
//   pelorix-bench-waits thumbnails DIR  decodes DIR's thumbnails as My Files
//                                       does (for timing beside a peer)
//   pelorix-bench-waits stalls DIR      the longest stall of the frame timer
//                                       while the anime assistant waits on a
//                                       site answering after 3 s, and while
//                                       My Files fills DIR's photos
#include "apps/anime/animeassistant.h"
#include "apps/files/myfileswindow.h"
#include "desktop/desktop.h"

#include "testshell.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <functional>

namespace {

constexpr int kPhotos = 50;

int makePhotos(const QString &dir)
{
    QDir().mkpath(dir);
    for (int i = 0; i < kPhotos; ++i) {
        const QString path = QDir(dir).filePath(
                QStringLiteral("photo-%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        if (QFile::exists(path))
            continue;
        // Grain under the picture, so the files are as costly to decode as
        // camera photos (a few megabytes each), not smooth drawings.
        QImage img(4000, 3000, QImage::Format_RGB32);
        QRandomGenerator grain(quint32(i + 1));
        grain.fillRange(reinterpret_cast<quint32 *>(img.bits()), int(img.sizeInBytes() / 4));
        QPainter p(&img);
        p.setOpacity(0.85);
        QLinearGradient g(0, 0, 4000, 3000);
        g.setColorAt(0, QColor::fromHsv((i * 37) % 360, 120, 220));
        g.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 200, 90));
        p.fillRect(img.rect(), g);
        for (int k = 0; k < 400; ++k) {
            p.setBrush(QColor::fromHsv((k * 53 + i) % 360, 160, 200, 120));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF((k * 977) % 4000, (k * 613) % 3000), 40 + k % 90, 30 + k % 70);
        }
        p.end();
        if (!img.save(path, "JPG", 90))
            return 1;
    }
    return 0;
}

QStringList photosIn(const QString &dir)
{
    QStringList paths;
    for (const QString &name :
         QDir(dir).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        paths << QDir(dir).filePath(name);
    return paths;
}

int thumbnails(const QString &dir)
{
    const QStringList paths = photosIn(dir);
    QElapsedTimer clock;
    clock.start();
    const QList<QImage> tiles = QtConcurrent::blockingMapped(paths, [](const QString &path) {
        return MyFilesWindow::thumbnailTile(QFile::encodeName(path));
    });
    QTextStream(stdout) << "thumbnails: " << tiles.size() << " photos in " << clock.elapsed()
                        << " ms\n";
    return tiles.size() == paths.size() ? 0 : 1;
}

// Runs the event loop until done holds, with a 16 ms frame timer advancing
// the shell's clock; returns the longest gap between two frames (ms).
qint64 longestStall(TestShell &t, const std::function<bool()> &done, qint64 *took = nullptr)
{
    QElapsedTimer since;
    QElapsedTimer total;
    qint64 longest = 0;
    QTimer frame;
    frame.setInterval(16);
    frame.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frame, &QTimer::timeout, [&] {
        longest = std::max(longest, since.restart());
        t.advance(16);
    });
    since.start();
    total.start();
    frame.start();
    // The program's own event loop, as the shell runs it.
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || total.elapsed() > 60000)
            loop.quit();
    });
    check.start();
    loop.exec();
    frame.stop();
    longest = std::max(longest, since.elapsed());
    if (took)
        *took = total.elapsed();
    return longest;
}

int stalls(const QString &dir)
{
    TestShell t;
    t.sites().setSlowDelay(std::chrono::milliseconds(3000));
    t.sites().setMode(SampleSites::Site::Anime, SampleSites::Mode::Slow);
    QDir(t.path(QStringLiteral("User"))).removeRecursively();
    QDir().mkpath(t.path(QStringLiteral("User")));
    for (const QString &photo : photosIn(dir))
        QFile::link(photo, t.path(QStringLiteral("User/")) + QFileInfo(photo).fileName());
    Shell &shell = t.build();
    shell.window<Desktop>().show();
    t.advance(1000);

    AnimeAssistant &anime = shell.window<AnimeAssistant>();
    QElapsedTimer open;
    open.start();
    anime.show();
    const qint64 showReturned = open.elapsed();
    qint64 animeTook = 0;
    const qint64 animeStall = longestStall(
            t, [&] { return !anime.timelineLoading(); }, &animeTook);
    anime.unload();

    MyFilesWindow &files = shell.window<MyFilesWindow>();
    open.restart();
    files.show();
    const qint64 filesShowReturned = open.elapsed();
    qint64 filesTook = 0;
    const qint64 filesStall = longestStall(
            t, [&] { return files.thumbnailsPending() == 0; }, &filesTook);
    QTextStream(stdout) << "longest stall of the screen: " << animeStall
                        << " ms while the anime timeline took " << animeTook << " ms (show() "
                        << showReturned << " ms); " << filesStall << " ms while My Files filled "
                        << C(files).List1.count() << " photos in " << filesTook << " ms (show() "
                        << filesShowReturned << " ms)\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // It measures the screen's thread, not a display: without a choice it
    // draws offscreen, so it runs from any terminal.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (dir.isEmpty()) {
        QTextStream(stderr) << "usage: pelorix-bench-waits make|thumbnails|stalls DIR\n";
        return 2;
    }
    if (mode == QLatin1String("make"))
        return makePhotos(dir);
    if (mode == QLatin1String("thumbnails"))
        return thumbnails(dir);
    if (mode == QLatin1String("stalls"))
        return stalls(dir);
    return 2;
}
