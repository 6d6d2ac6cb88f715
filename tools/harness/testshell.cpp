/*
 * Gives the tests a whole shell in a fresh temporary folder. The constructor copies the shipped
 * data into that folder and shows the screen. build hands a HostConfig to a new PelorixShell; the
 * config carries the manual clock, the screen, and either the sample sites or addresses where
 * nothing answers. restart does the same again on the same folder. The input helpers turn twips
 * relative to an element into points on the screen's window and send real mouse and key events
 * there. stepUntil and the gesture helpers move the manual clock in fixed steps, so timers fire in
 * order. A shell must be built, directly or through bootToDesktop, before shell() or any helper
 * that reaches a window is used.
 */
#include "testshell.h"

#include "apps/settings/settingswindow.h"
#include "core/bootscreen.h"
#include "core/configstore.h"
#include "core/messagewindow.h"
#include "bars/menubar.h"
#include "bars/statusbar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#ifndef PELORIX_DATA_DIR
#error PELORIX_DATA_DIR must name the shipped data folder
#endif

bool waitUntil(const std::function<bool()> &pred, int realMs)
{
    // After the deadline pred is checked once more, so a change that arrived during the last wait
    // still counts; each pass waits at most 5 ms for events.
    QDeadlineTimer deadline(realMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

QSize &TestShell::defaultScreenSize()
{
    static QSize size{1920, 1080};
    return size;
}

TestShell::TestShell()
    : TestShell(Options{})
{
}

TestShell::TestShell(Options options)
    : m_options(options)
{
    // QDir::Hidden brings dot files along and Subdirectories keeps the tree. Each file's folder is
    // made first because QFile::copy does not create folders.
    if (m_options.copyDefaults) {
        const QString src = QStringLiteral(PELORIX_DATA_DIR);
        QDirIterator it(src, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString rel = QDir(src).relativeFilePath(file);
            QDir().mkpath(QFileInfo(path(rel)).absolutePath());
            QFile::copy(file, path(rel));
            // The copies get owner read and write, so a file shipped read-only can still be
            // changed by the shell.
            QFile::setPermissions(path(rel), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        // The walk above copies only files, so these two folders are made even when the data
        // folder holds nothing in them.
        QDir().mkpath(path(QStringLiteral("壁纸")));
        QDir().mkpath(path(QStringLiteral("User")));
    }
    m_screen = std::make_unique<host::Screen>(m_options.screenSize);
    m_screen->move(0, 0);
    m_screen->show();
    // The sites listen before any build, so build can write their bound port into Sites.ini.
    if (m_options.withSites) {
        m_sites = std::make_unique<SampleSites>();
        m_sites->listen();
    }
}

TestShell::~TestShell()
{
    // The shell ends while the screen it was built on still exists; the sample sites and the
    // temporary folder go afterwards, with the members.
    m_shell.reset();
    m_screen.reset();
}

Shell &TestShell::build()
{
    HostConfig config;
    config.clock = &m_clock;
    config.screen = m_screen.get();
    config.programFolder = m_dir.path();
    config.unwritableFolder = m_options.unwritableFolder;
    // With a start time, the shell's wall clock is that time plus the manual clock's reading: for
    // example, the start plus 1500 ms after advance(1500).
    if (m_options.start.isValid())
        config.now = [this] { return m_options.start.addMSecs(m_clock.now()); };
    // The addresses are written to Sites.ini in the program folder and read back through
    // SiteAddresses::fromFile, as a file placed there would be.
    if (m_sites) {
        writeFile(config::files::sites(), m_sites->sitesIni().toUtf8());
        config.sites = SiteAddresses::fromFile(path(config::files::sites()));
    } else {
        // Nothing listens on the discard port: every site is unreachable.
        config.sites.daily = QStringLiteral("http://127.0.0.1:9/daily/");
        config.sites.developer = QStringLiteral("http://127.0.0.1:9/dev/");
        config.sites.anime = QStringLiteral("http://127.0.0.1:9/anime");
        config.sites.animeWeb = QStringLiteral("http://127.0.0.1:9/anime");
        config.sites.weather = QStringLiteral("http://127.0.0.1:9/weather/guangzhou/");
        config.sites.search = QStringLiteral("http://127.0.0.1:9/search/baidu?wd=");
    }
    config.libraryFolder = m_options.libraryFolder.isEmpty() ? QStringLiteral(PELORIX_LIBRARY_DIR)
                                                             : m_options.libraryFolder;
    m_shell = std::make_unique<PelorixShell>(config);
    return m_shell->shell();
}

Shell &TestShell::restart()
{
    m_shell.reset();
    // Objects the old shell queued for deleteLater are destroyed here, so none meets the new
    // shell. The clock then moves on one second before the rebuild.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.advance(1000);
    return build();
}

void TestShell::rollUp()
{
    host::Element &cover = shell().window<StatusBar>().self();
    // The click lands halfway across and down the screen's size in twips, relative to the cover.
    // The loop then stops as soon as Timer1 is off, and never runs past 40 ticks, which is 1000 ms
    // of manual time.
    click(cover, Qt::LeftButton, {m_screen->widthTwips() / 2, m_screen->heightTwips() / 2});
    // 25 ms ticks: at most 17 of them on any screen up to 1080 pixels.
    for (int i = 0; i < 40 && E(shell().window<StatusBar>()).Timer1.enabled(); ++i)
        m_clock.advance(25);
}

void TestShell::lockFromTheMenuBar()
{
    // The menu gets 20 frames of 16 ms, 320 ms in all, to open before its lock button is clicked.
    click(E(shell().window<StatusBar>()).Menu, Qt::LeftButton, {240, 240});
    for (int i = 0; i < 20; ++i)
        m_clock.advance(16);
    click(E(shell().window<MenuBar>()).Lockscreen, Qt::LeftButton, {240, 240});
    m_clock.advance(1000);
}

void TestShell::askToSetPassword(const QString &digits)
{
    SettingsWindow &settings = shell().window<SettingsWindow>();
    if (!settings.isVisible()) {
        settings.show();
        // 17 frames of 16 ms, 272 ms in all, let the window finish showing; a window that is
        // already visible is used as it is.
        m_clock.advance(17 * 16);
    }
    SettingsElements &c = C(settings);
    click(c.Label(2), Qt::LeftButton, {200, 150});
    click(c.密码设定按钮, Qt::LeftButton, {300, 200});
    QTest::keyClicks(c.密码设定.edit(), digits);
    click(c.确认按钮, Qt::LeftButton, {300, 150});
}

void TestShell::settleMessage()
{
    MessageWindow &msg = shell().message();
    // Stops when the window is no longer loaded or both animation timers are off, and after at
    // most 200 frames, which is 3200 ms of manual time.
    for (int i = 0;
         i < 200 && msg.isLoaded() && (E(msg).动态调整.enabled() || E(msg).过渡动画.enabled()); ++i)
        m_clock.advance(16);
}

QString TestShell::messageText() { return E(shell().message()).Label3.caption(); }

void TestShell::writeFile(const QString &relative, const QByteArray &bytes)
{
    // Parent folders are made first; a file that cannot be opened is left unwritten, with no
    // report.
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    QFile f(path(relative));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TestShell::readFile(const QString &relative) const
{
    QFile f(path(relative));
    // A missing or unreadable file reads as an empty array, just like an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TestShell::stepUntil(const std::function<bool()> &pred, int realMs)
{
    // Unlike waitUntil, each pass first moves the manual clock by one 16 ms frame and then runs
    // queued events for up to 5 ms without waiting. The real time of each pass feeds
    // longestStepMs.
    QDeadlineTimer deadline(realMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return pred();
        QElapsedTimer step;
        step.start();
        m_clock.advance(16);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        m_longestStepMs = std::max(m_longestStepMs, step.elapsed());
    }
    return true;
}

bool TestShell::bootToDesktop()
{
    // A shell built beforehand with changed settings is the one started. Boot counts as done once
    // the boot screen is unloaded, within 20 s of real time.
    if (!m_shell)
        build();
    m_shell->start();
    return stepUntil([this] { return !shell().boot().isLoaded(); }, 20000);
}

QPoint TestShell::screenPoint(host::Element &e, QPointF twips) const
{
    // There are 15 twips to a pixel, rounded, so the default (150, 150) becomes pixel (10, 10) of
    // the element before it is mapped into the screen widget.
    const QPoint local(qRound(twips.x() / 15.0), qRound(twips.y() / 15.0));
    return e.widget()->mapTo(m_screen.get(), local);
}

void TestShell::press(host::Element &e, Qt::MouseButton b, QPointF twips)
{
    QTest::mousePress(m_screen->windowHandle(), b, {}, screenPoint(e, twips));
}

void TestShell::release(host::Element &e, Qt::MouseButton b, QPointF twips)
{
    QTest::mouseRelease(m_screen->windowHandle(), b, {}, screenPoint(e, twips));
}

void TestShell::moveTo(host::Element &e, QPointF twips, Qt::MouseButtons held)
{
    // QTest::mouseMove cannot carry held buttons; send the window event.
    const QPoint p = screenPoint(e, twips);
    // A move with no button changing that still carries the held buttons, so a drag reaches the
    // widgets.
    QMouseEvent ev(QEvent::MouseMove, p, m_screen->mapToGlobal(p), Qt::NoButton, held, {});
    QCoreApplication::sendEvent(m_screen->windowHandle(), &ev);
}

void TestShell::click(host::Element &e, Qt::MouseButton b, QPointF twips)
{
    const QPoint p = screenPoint(e, twips);
    QTest::mouseClick(m_screen->windowHandle(), b, {}, p);
}

void TestShell::doubleClick(host::Element &e, QPointF twips)
{
    const QPoint p = screenPoint(e, twips);
    QTest::mouseDClick(m_screen->windowHandle(), Qt::LeftButton, {}, p);
}

void TestShell::key(int k, const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *target = focus ? focus : m_screen.get();
    // The text an X server sends with the key: Delete carries DEL, which
    // QTest leaves out.
    QString sent = text;
    if (sent.isEmpty() && k == Qt::Key_Delete)
        sent = QStringLiteral("\x7f");
    // With no text, the key is clicked as QTest builds it, and -1 keeps QTest's default delay.
    // Otherwise the press and release carry exactly the given text.
    if (sent.isEmpty())
        QTest::keyClick(target, Qt::Key(k), {}, -1);
    else
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(k), sent, {});
}
