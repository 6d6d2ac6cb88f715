#pragma once

#include "core/shell.h"
#include "shell/pelorixshell.h"
#include "host/clock.h"
#include "host/element.h"
#include "host/displays.h"
#include "host/screen.h"
#include "inspect.h"
#include "samplesites.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A shell as the tests use it: a manual clock, a 1920 x 1080 screen, a fresh
// program folder with the shipped defaults and the sample sites on loopback.
class TestShell final
{
public:
    struct Options
    {
        bool withSites = true;
        bool copyDefaults = true;
        QSize screenSize = defaultScreenSize();
        // Where the browser library is looked for; the build's by default.
        QString libraryFolder;
        // The wall time when the clock reads 0; it then follows the manual
        // clock. Invalid: the real time.
        QDateTime start;
        // The user's folder that could not be made or written, if any.
        QString unwritableFolder;
    };
    TestShell();
    explicit TestShell(Options options);
    // The screen size shells are built with unless told otherwise (the
    // screens tool renders at several sizes); 1920 x 1080 to begin with.
    static QSize &defaultScreenSize();
    ~TestShell();
    Q_DISABLE_COPY_MOVE(TestShell)

    // Builds the shell; call after changing the folder or the sites.
    Shell &build();
    // Ends this shell and builds a new one on the same folder, as a restart
    // of the program would.
    Shell &restart();
    // Left click on the lock cover and the slide to its end.
    void rollUp();
    // The status bar's menu, its lock button, and the cover a second later.
    void lockFromTheMenuBar();
    // As a user sets a password: the settings shown (if they are not), on
    // their privacy page, the new-password box opened, the digits typed and
    // 确认设定 pressed; the dialog then asks "是否确认设定?".
    void askToSetPassword(const QString &digits);
    // Steps the clock until the message window has grown and settled.
    void settleMessage();
    // The message window's text.
    QString messageText();
    Shell &shell() { return m_shell->shell(); }
    host::Displays &displays() { return m_shell->displays(); }
    host::ManualClock &clock() { return m_clock; }
    host::Screen &screen() { return *m_screen; }
    SampleSites &sites() { return *m_sites; }
    QString folder() const { return m_dir.path(); }
    QString path(const QString &relative) const
    {
        return m_dir.path() + QLatin1Char('/') + relative;
    }

    void writeFile(const QString &relative, const QByteArray &bytes);
    QByteArray readFile(const QString &relative) const;

    // Steps the manual clock; ticks run in order.
    void advance(qint64 ms) { m_clock.advance(ms); }
    // Steps the clock frame by frame, letting the event loop deliver network
    // answers in between, until pred holds (bounded in real time).
    bool stepUntil(const std::function<bool()> &pred, int realMs = 10000);
    // The longest single step of stepUntil so far, in real milliseconds: a
    // screen's thread that waited on a disk or the network shows here.
    qint64 longestStepMs() const { return m_longestStepMs; }
    // Runs the boot to the hand-over with the sample sites.
    bool bootToDesktop();

    // Real input on the screen's window at a point of an element (twips,
    // relative to the element).
    void press(host::Element &e, Qt::MouseButton b = Qt::LeftButton, QPointF twips = {150, 150});
    void release(host::Element &e, Qt::MouseButton b = Qt::LeftButton, QPointF twips = {150, 150});
    void moveTo(host::Element &e, QPointF twips, Qt::MouseButtons held = Qt::LeftButton);
    void click(host::Element &e, Qt::MouseButton b = Qt::LeftButton, QPointF twips = {150, 150});
    void doubleClick(host::Element &e, QPointF twips = {150, 150});
    void key(int key, const QString &text = {});

private:
    QPoint screenPoint(host::Element &e, QPointF twips) const;
    Options m_options;
    QTemporaryDir m_dir;
    host::ManualClock m_clock;
    qint64 m_longestStepMs = 0;
    std::unique_ptr<host::Screen> m_screen;
    std::unique_ptr<SampleSites> m_sites;
    std::unique_ptr<PelorixShell> m_shell;
};

// Waits in the real event loop until pred holds, bounded.
bool waitUntil(const std::function<bool()> &pred, int realMs = 10000);
