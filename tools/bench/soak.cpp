// The shell kept busy for a while, as a restless user would keep it: every
// window opened and closed, wallpapers switched, anime days chosen, the
// browser opened on a page and closed, with a real 16 ms frame timer
// driving its clock. Reports crashes (by not finishing), the longest stall
// of the screen's thread and the memory after warm-up and at the end.
//   pelorix-soak MINUTES [--no-browser]
#include "apps/anime/animeassistant.h"
#include "apps/files/myfileswindow.h"
#include "apps/settings/settingswindow.h"
#include "apps/store/appstorewindow.h"
#include "apps/video/videoplayer.h"
#include "apps/weather/weatherwindow.h"
#include "apps/anime/sidebar.h"
#include "core/browser.h"
#include "core/configstore.h"
#include "desktop/desktop.h"

#include "testshell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

#include <malloc.h>

namespace {

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Bytes the program holds from the allocator (heap and large blocks): unlike
// the resident size it does not move with how the allocator keeps its free
// pages, so its trend shows a leak.
qint64 heapInUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd) / 1024;
}

// Least-squares slope of the samples, in units per hour.
double perHour(const std::vector<std::pair<double, double>> &samples)
{
    const double n = double(samples.size());
    if (n < 2)
        return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto &[x, y] : samples) {
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double denominator = n * sxx - sx * sx;
    return denominator == 0 ? 0 : (n * sxy - sx * sy) / denominator * 3600.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    const double minutes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 1.0;
    const bool browser = !(argc > 2 && qstrcmp(argv[2], "--no-browser") == 0);
    TestShell t;
    Shell &shell = t.build();
    if (!t.bootToDesktop())
        return 1;
    t.rollUp();

    // One step of the script every 250 ms of the real clock.
    int step = 0;
    const std::vector<std::function<void()>> script = {
            [&] { shell.window<SettingsWindow>().show(); },
            [&] { shell.window<SettingsWindow>().unload(); },
            [&] {
                config::writeLine(t.path(config::files::desktopWallpaper()),
                                  QString::number(step % 3));
            },
            [&] { shell.window<MyFilesWindow>().show(); },
            [&] { shell.window<MyFilesWindow>().unload(); },
            [&] { shell.window<WeatherWindow>().show(); },
            [&] { shell.window<WeatherWindow>().unload(); },
            [&] { shell.window<AnimeAssistant>().show(); },
            [&] { shell.window<Sidebar>().show(); },
            [&] { shell.window<Sidebar>().chooseTab(step % Sidebar::kTabs); },
            [&] { shell.window<Sidebar>().unload(); },
            [&] { shell.window<AnimeAssistant>().unload(); },
            [&] { shell.window<AppStoreWindow>().show(); },
            [&] { shell.window<AppStoreWindow>().unload(); },
            [&] { shell.window<VideoPlayer>().show(); },
            [&] { shell.window<VideoPlayer>().unload(); },
            [&] {
                if (Browser *b = browser ? shell.browser() : nullptr)
                    b->browse(t.sites().url(SampleSites::Site::Developer));
            },
            [&] {
                if (Browser *b = browser ? shell.browser() : nullptr)
                    b->window().show();
            },
            [&] {
                if (Browser *b = browser ? shell.browser() : nullptr)
                    b->window().unload();
            },
    };

    // PELORIX_SOAK_ONLY=3,4 runs only those steps of the script (counted
    // from 0), to find which one a growth comes from.
    std::vector<size_t> order;
    for (const QByteArray &n : qgetenv("PELORIX_SOAK_ONLY").split(',')) {
        bool ok = false;
        if (const uint i = n.trimmed().toUInt(&ok); ok && i < script.size())
            order.push_back(i);
    }
    if (order.empty()) {
        for (size_t i = 0; i < script.size(); ++i)
            order.push_back(i);
    }

    QElapsedTimer total;
    QElapsedTimer since;
    qint64 longest = 0;
    qint64 warmKb = 0;
    qint64 warmHeapKb = 0;
    // (seconds, MB) after warm-up, every 10 s of the run.
    std::vector<std::pair<double, double>> resident;
    std::vector<std::pair<double, double>> heap;
    qint64 nextSample = 0;
    QEventLoop loop;
    QTimer frame;
    frame.setTimerType(Qt::PreciseTimer);
    frame.setInterval(16);
    // Caches (pixmaps, glyphs, the network's connections) fill during the
    // first five minutes (or a fifth of a shorter run).
    const qint64 warmUp = std::min<qint64>(5 * 60000, qint64(minutes * 60000 / 5));
    QObject::connect(&frame, &QTimer::timeout, [&] {
        if (warmKb == 0 && total.elapsed() > warmUp) {
            warmKb = residentKb();
            warmHeapKb = heapInUseKb();
            nextSample = total.elapsed();
        }
        if (warmKb != 0 && total.elapsed() >= nextSample) {
            const double seconds = total.elapsed() / 1000.0;
            resident.emplace_back(seconds, residentKb() / 1024.0);
            heap.emplace_back(seconds, heapInUseKb() / 1024.0);
            nextSample += 10000;
        }
        if (warmKb != 0)
            longest = std::max(longest, since.elapsed());
        since.restart();
        t.advance(16);
        if (total.elapsed() > qint64(minutes * 60000))
            loop.quit();
    });
    QTimer act;
    act.setInterval(250);
    QObject::connect(&act, &QTimer::timeout, [&] {
        script[order[size_t(step) % order.size()]]();
        ++step;
    });
    total.start();
    since.start();
    frame.start();
    act.start();
    loop.exec();
    // The second half's slope tells a steady leak from a cache still filling.
    const auto secondHalf = [&](const std::vector<std::pair<double, double>> &samples) {
        std::vector<std::pair<double, double>> late;
        for (const auto &sample : samples) {
            if (sample.first >= minutes * 30)
                late.push_back(sample);
        }
        return perHour(late);
    };
    QTextStream(stdout) << "soak " << minutes << " min, " << step
                        << " steps, no crash; longest stall after warm-up " << longest
                        << " ms; memory after warm-up " << warmKb / 1024.0 << " MB, at the end "
                        << residentKb() / 1024.0 << " MB (trend " << perHour(resident)
                        << " MB/hour, second half " << secondHalf(resident) << "); heap in use "
                        << warmHeapKb / 1024.0 << " MB, at the end " << heapInUseKb() / 1024.0
                        << " MB (trend " << perHour(heap) << " MB/hour, second half "
                        << secondHalf(heap) << ")\n";
    return 0;
}
