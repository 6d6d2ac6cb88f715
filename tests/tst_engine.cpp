// The browser's engine is another process, and not trusted: one row per way
// a misbehaving engine (a fixture that speaks the wire, then does what it
// should not) could hurt the shell. In every row the shell keeps ticking,
// keeps its memory, and the page says when its engine is gone; Refresh
// starts a new one, and closing the browser leaves none behind.
#include "browser/browserwindow.h"
#include "browser/browserview.h"
#include "browser/webpage.h"

#include "testmain.h"
#include "testshell.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifndef PELORIX_FAKE_ENGINE_PROGRAM
#error PELORIX_FAKE_ENGINE_PROGRAM must name the fixture engine
#endif

namespace {

// This process's resident memory, in kB.
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// The fixture engines running as this process's children.
int fakeEngines()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &pid : children.readAll().split(' ')) {
            // Its name and state: one that has ended but is not reaped yet
            // ("Z") runs no more.
            QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.trimmed())));
            if (pid.trimmed().isEmpty() || !stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            if (line.contains("(pelorix-web)") && close > 0 && line.mid(close + 2, 1) != "Z")
                ++count;
        }
    }
    return count;
}

} // namespace

class TestEngine final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;

private Q_SLOTS:
    void misbehavingEngine_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("gone");
        QTest::newRow("an engine that behaves (the fixture itself)")
                << QByteArray("polite") << false;
        QTest::newRow("a flood of valid frames, not waiting to be told")
                << QByteArray("flood") << true;
        QTest::newRow("frames in memory that could shrink, then shrunk")
                << QByteArray("unsealed") << true;
        QTest::newRow("buffers of 20000 x 20000 for a smaller view") << QByteArray("huge") << true;
        QTest::newRow("buffers of 536870913 x 1") << QByteArray("overflow") << true;
        QTest::newRow("frames drawn on, reading nothing") << QByteArray("deaf") << true;
        QTest::newRow("silent after its first frame") << QByteArray("silent") << true;
        QTest::newRow("a broken length field") << QByteArray("broken-length") << true;
        QTest::newRow("another protocol's version") << QByteArray("old-version") << true;
        QTest::newRow("garbage after a good Hello") << QByteArray("garbage") << true;
        QTest::newRow("a view it was never told of") << QByteArray("stranger") << true;
    }
    void misbehavingEngine()
    {
        QFETCH(QByteArray, mode);
        QFETCH(bool, gone);
        // The browser's library, with the fixture beside it as its engine.
        QTemporaryDir folder;
        QVERIFY(QFile::link(QString::fromUtf8(PELORIX_BROWSER_LIBRARY),
                            folder.filePath(QStringLiteral("libpelorix-browser.so"))));
        QVERIFY(QFile::link(QString::fromUtf8(PELORIX_FAKE_ENGINE_PROGRAM),
                            folder.filePath(QStringLiteral("pelorix-web"))));
        qputenv("PELORIX_FAKE_ENGINE", mode);
        TestShell::Options options;
        options.libraryFolder = folder.path();
        TestShell t(options);
        Shell &shell = t.build();
        auto &browser = dynamic_cast<BrowserWindow &>(*shell.browser());
        browser.show();
        t.advance(17 * kFrame);
        host::BrowserView &view = browser.currentView();
        host::WebPage &page = *view.page();
        view.navigate(shell.sites().developer);
        const qint64 before = residentKb();
        // The clock goes on all the while: the screen's thread is never held.
        int ticks = 0;
        host::Timer tick(t.clock(), std::chrono::milliseconds(kFrame), true, [&] { ++ticks; });
        // A well-behaved engine is watched for a while (its heartbeat
        // answered, on the clock and in real time), a misbehaving one until
        // it is gone.
        QElapsedTimer real;
        real.start();
        const qint64 clockStart = t.clock().now();
        QVERIFY(t.stepUntil(
                [&] {
                    return page.engineGone()
                            || (!gone && page.framesShown() > 0
                                && t.clock().now() - clockStart > 9000 && real.elapsed() > 2500);
                },
                20000));
        QCOMPARE(page.engineGone(), gone);
        const qint64 noticeRealMs = real.elapsed();
        QVERIFY(ticks > 0);
        QVERIFY2(t.longestStepMs() < 250, qPrintable(QString::number(t.longestStepMs())));
        if (!gone) {
            QVERIFY(page.framesShown() > 0);
        } else {
            // The page says so, and so does its tab.
            QCOMPARE(view.title(), QStringLiteral("无法访问此页面"));
            QVERIFY(waitUntil([] { return fakeEngines() == 0; }, 5000));
            // Refresh starts a new engine and loads the page again.
            t.click(C(browser).刷新按钮, Qt::LeftButton, {240, 240});
            QVERIFY(!page.engineGone());
            QVERIFY(waitUntil([] { return fakeEngines() == 1; }, 2000));
        }
        const qint64 after = residentKb();
        qInfo("%s: resident %lld -> %lld kB; %s after %lld ms", mode.constData(), before, after,
              gone ? "gone" : "still there", noticeRealMs);
#ifndef __SANITIZE_ADDRESS__ // which keeps what is freed for a while, on purpose
        QVERIFY2(after - before < 16 * 1024,
                 qPrintable(QStringLiteral("%1 kB -> %2 kB").arg(before).arg(after)));
#endif
        // Closing the browser ends the engine, whatever it was doing.
        t.click(browser.closeButton(), Qt::LeftButton, {240, 240});
        t.advance(20 * kFrame);
        QVERIFY(!browser.isLoaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(waitUntil([] { return fakeEngines() == 0; }, 6000));
        qunsetenv("PELORIX_FAKE_ENGINE");
    }
};

PELORIX_TEST_MAIN(TestEngine)
#include "tst_engine.moc"
