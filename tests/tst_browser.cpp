// The browser on Qt WebEngine with the sample sites: address or search, tab
// captions, new windows opening in the next tab, closing the last tab.
#include "browser/browserwindow.h"
#include "desktop/desktop.h"

#include "testmain.h"
#include "testshell.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include "browser/webpage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QTemporaryDir>

#include <csignal>

using Site = SampleSites::Site;

class TestBrowser final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;
    static constexpr int kLoad = 30000;

    static bool loaded(host::BrowserView &v, const QString &title)
    {
        return waitUntil([&] { return !v.isLoading() && v.title() == title; }, kLoad);
    }
    // The browser, opened and faded in.
    static BrowserWindow &openBrowser(TestShell &t, Shell &shell)
    {
        auto &b = dynamic_cast<BrowserWindow &>(*shell.browser());
        b.show();
        t.advance(17 * kFrame);
        return b;
    }
    static void enter(TestShell &t, BrowserWindow &b, const QString &text)
    {
        QLineEdit *edit = C(b).地址栏.edit();
        t.click(C(b).地址栏, Qt::LeftButton, {600, 200});
        edit->setText(text);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static void clickAbout(host::BrowserView &v)
    {
        v.runScript(QStringLiteral("document.getElementById('about').click();"));
    }

    // The engine's processes started by this test: its own program and the
    // helpers it starts, found among this process's descendants.
    static QStringList engineProcesses(QList<int> *pids = nullptr)
    {
        QStringList found;
        QStringList parents{QString::number(QCoreApplication::applicationPid())};
        while (!parents.isEmpty()) {
            const QString parent = parents.takeFirst();
            const QDir tasks(QStringLiteral("/proc/%1/task").arg(parent));
            for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile children(tasks.filePath(task + QStringLiteral("/children")));
                if (!children.open(QIODevice::ReadOnly))
                    continue;
                for (const QByteArray &pid : children.readAll().split(' ')) {
                    if (pid.trimmed().isEmpty())
                        continue;
                    QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid)));
                    if (comm.open(QIODevice::ReadOnly))
                        found << QString::fromLatin1(comm.readAll().trimmed());
                    if (pids)
                        *pids << pid.trimmed().toInt();
                    parents << QString::fromLatin1(pid.trimmed());
                }
            }
        }
        return found;
    }

private Q_SLOTS:
    void opensEmpty()
    {
        TestShell t;
        Shell &shell = t.build();
        auto &b = dynamic_cast<BrowserWindow &>(*shell.browser());
        b.show();
        QVERIFY(!C(b).SSTab1.isVisible());
        t.advance(17 * kFrame);
        QVERIFY(C(b).SSTab1.isVisible());
        QCOMPARE(b.tabCount(), 1);
        QCOMPARE(C(b).SSTab1.caption(0), QStringLiteral("空白页"));
        // An empty page needs no engine: it starts with the first page.
        QVERIFY(engineProcesses().isEmpty());
        QCOMPARE(C(b).地址栏.text(), BrowserWindow::placeholder());
        QVERIFY(!C(b).关闭标签.isVisible());
        // A click clears only the exact placeholder.
        t.click(C(b).地址栏, Qt::LeftButton, {600, 200});
        QVERIFY(C(b).地址栏.text().isEmpty());
        C(b).地址栏.setText(QStringLiteral("abc"));
        t.click(C(b).地址栏, Qt::LeftButton, {600, 200});
        QCOMPARE(C(b).地址栏.text(), QStringLiteral("abc"));
    }

    // The field edits like any box: a click places the caret, a double
    // click selects a word.
    void addressFieldEdits()
    {
        TestShell t;
        Shell &shell = t.build();
        BrowserWindow &b = openBrowser(t, shell);
        QLineEdit *edit = C(b).地址栏.edit();
        edit->setText(QStringLiteral("hello world"));
        // Inside "hello", past the box's small inner margin.
        const int x = 3 + edit->fontMetrics().horizontalAdvance(QStringLiteral("hel"));
        const QPointF at(x * 15.0, 200);
        t.click(C(b).地址栏, Qt::LeftButton, at);
        QVERIFY(edit->hasFocus());
        QVERIFY2(edit->cursorPosition() > 0 && edit->cursorPosition() < 5,
                 qPrintable(QString::number(edit->cursorPosition())));
        t.doubleClick(C(b).地址栏, at);
        QCOMPARE(edit->selectedText(), QStringLiteral("hello"));
        QCOMPARE(edit->text(), QStringLiteral("hello world"));
    }

    // Qt's texts and the engine's own pages are Chinese; an address that
    // cannot be reached shows the system's page, and a refresh tries again.
    void engineSpeaksChinese()
    {
        TestShell t;
        Shell &shell = t.build();
        BrowserWindow &b = openBrowser(t, shell);
        host::BrowserView &v = b.currentView();
        enter(t, b, QStringLiteral("127.0.0.1:9/nothing"));
        QVERIFY2(loaded(v, QStringLiteral("无法访问此页面")), qPrintable(v.title()));
        // A right click in the page: the engine's menu, in Chinese.
        QVERIFY(waitUntil([&] { return v.page()->hasFrame(); }, kLoad));
        // A click while the engine still puts the page in place may find no
        // page to ask for a menu: it is tried again until one shows.
        QElapsedTimer sinceClick;
        const auto menuShown = [&] {
            if (v.menuTexts().contains(QStringLiteral("后退")))
                return true;
            if (!sinceClick.isValid() || sinceClick.elapsed() > 500) {
                t.click(v, Qt::RightButton, {3000, 3000});
                sinceClick.start();
            }
            return false;
        };
        QVERIFY2(waitUntil(menuShown, kLoad), qPrintable(v.menuTexts().join(QLatin1Char('|'))));
        QVERIFY2(v.menuTexts().contains(QStringLiteral("重新加载")),
                 qPrintable(v.menuTexts().join(QLatin1Char('|'))));
        const int before = t.sites().requestCount(Site::Developer);
        enter(t, b, t.sites().url(Site::Developer));
        QVERIFY(loaded(v, QStringLiteral("Pelorix OS 官网")));
        QCOMPARE(t.sites().requestCount(Site::Developer), before + 1);
    }

    void addressOrSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("direct");
        QTest::newRow("address") << "127.0.0.1:PORT/dev/" << true;
        QTest::newRow("no dot") << "pelorix" << false;
        QTest::newRow("dot first") << ".pelorix" << false;
        QTest::newRow("dot second") << "1.5" << false;
        QTest::newRow("search words with symbols and Chinese") << "a&b #c+d 中文%20" << false;
        QTest::newRow("an ampersand between blanks") << "C++ & Qt" << false;
    }
    void addressOrSearch()
    {
        QFETCH(QString, typed);
        QFETCH(bool, direct);
        TestShell t;
        typed.replace(QStringLiteral("PORT"), QString::number(t.sites().port()));
        Shell &shell = t.build();
        BrowserWindow &b = openBrowser(t, shell);
        enter(t, b, typed);
        host::BrowserView &v = b.currentView();
        const QString title
                = direct ? QStringLiteral("Pelorix OS 官网") : typed + QStringLiteral("_百度搜索");
        QVERIFY2(loaded(v, title), qPrintable(v.title()));
        QCOMPARE(t.sites().requestCount(direct ? Site::Developer : Site::Search), 1);
        // After the page has loaded the field shows its name, the tab its title.
        QCOMPARE(C(b).地址栏.text(), title);
        QCOMPARE(C(b).SSTab1.caption(0), title);
        // The header marks no shortcut letter: "&" shows as typed.
        QCOMPARE(C(b).SSTab1.headers()->tabText(0),
                 QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }

    void placeholderIsSearchedFor()
    {
        TestShell t;
        Shell &shell = t.build();
        BrowserWindow &b = openBrowser(t, shell);
        C(b).地址栏.edit()->setFocus();
        QTest::keyClick(C(b).地址栏.edit(), Qt::Key_Return);
        QVERIFY(loaded(b.currentView(),
                       BrowserWindow::placeholder() + QStringLiteral("_百度搜索")));
    }

    void newWindowsOpenInTheNextTab()
    {
        TestShell t;
        Shell &shell = t.build();
        BrowserWindow &b = openBrowser(t, shell);
        b.webBrowser(0).navigate(t.sites().url(Site::Developer));
        QVERIFY(loaded(b.webBrowser(0), QStringLiteral("Pelorix OS 官网")));

        clickAbout(b.webBrowser(0));
        QVERIFY(waitUntil([&] { return b.tabCount() == 2; }, kLoad));
        QCOMPARE(b.currentTab(), 1);
        QVERIFY(loaded(b.webBrowser(1), QStringLiteral("关于 Pelorix OS")));
        QCOMPARE(C(b).SSTab1.caption(1), QStringLiteral("关于 Pelorix OS"));
        QVERIFY(C(b).关闭标签.isVisible());

        // From an earlier tab the page loads into the following tab's view.
        C(b).SSTab1.setCurrentPage(0);
        QVERIFY(!C(b).关闭标签.isVisible());
        b.webBrowser(1).navigate(QStringLiteral("about:blank"));
        QVERIFY(waitUntil([&] { return !b.webBrowser(1).isLoading(); }, kLoad));
        clickAbout(b.webBrowser(0));
        QVERIFY(waitUntil([&] { return b.currentTab() == 1; }, kLoad));
        QCOMPARE(b.tabCount(), 2);
        QVERIFY(loaded(b.webBrowser(1), QStringLiteral("关于 Pelorix OS")));

        // Only the last tab closes; the one before it is selected.
        t.click(C(b).关闭标签, Qt::LeftButton, {240, 240});
        QCOMPARE(b.tabCount(), 1);
        QCOMPARE(b.currentTab(), 0);
        QVERIFY(!C(b).关闭标签.isVisible());
        b.closeTab();
        QCOMPARE(b.tabCount(), 1);
    }

    // The page takes the keys and the input method's Chinese as it would in
    // the engine's own window: a click places the caret in its box.
    void typingIntoAPage()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("form.html")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>form</title></head><body style='margin:0'>"
                   "<input id='box' style='width:400px;height:40px'></body></html>");
        file.close();
        TestShell t;
        Shell &shell = t.build();
        BrowserWindow &b = openBrowser(t, shell);
        host::BrowserView &v = b.currentView();
        v.navigate(QUrl::fromLocalFile(file.fileName()).toString());
        QVERIFY(loaded(v, QStringLiteral("form")));
        QVERIFY(waitUntil([&] { return v.page()->hasFrame(); }, kLoad));
        // The engine reports the box as taking an input method.
        // The click is tried again while the engine still puts the page in
        // place (see engineSpeaksChinese).
        QElapsedTimer sinceClick;
        const auto composing = [&] {
            QInputMethodQueryEvent query(Qt::ImEnabled);
            QCoreApplication::sendEvent(v.page(), &query);
            if (query.value(Qt::ImEnabled).toBool())
                return true;
            if (!sinceClick.isValid() || sinceClick.elapsed() > 500) {
                t.click(v, Qt::LeftButton, {1500, 300});
                sinceClick.start();
            }
            return false;
        };
        QVERIFY(waitUntil(composing, kLoad));
        QTest::keyClicks(v.page(), QStringLiteral("ab"));
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("中文"));
        QCoreApplication::sendEvent(v.page(), &commit);
        QString value;
        bool asked = false;
        const auto typed = [&] {
            if (!asked) {
                asked = true;
                v.runScript(QStringLiteral("document.getElementById('box').value"),
                            [&](const QString &r) {
                                value = r;
                                asked = false;
                            });
            }
            return value == QStringLiteral("ab中文");
        };
        QVERIFY2(waitUntil(typed, kLoad), qPrintable(value));
    }

    // The engine runs beside the shell while the browser is open and ends,
    // with every process it started, when the browser closes; it starts
    // again with the next opening.
    void closingEndsTheEngine()
    {
        TestShell t;
        Shell &shell = t.build();
        auto &b = dynamic_cast<BrowserWindow &>(*shell.browser());
        for (int round = 0; round < 2; ++round) {
            b.show();
            t.advance(17 * kFrame);
            b.currentView().navigate(t.sites().url(Site::Developer));
            QVERIFY(loaded(b.currentView(), QStringLiteral("Pelorix OS 官网")));
            QVERIFY(waitUntil([&] { return b.currentView().page()->hasFrame(); }, kLoad));
            // A page at rest sends no frames: taking one must not count as
            // a change of the page (it paints the view), or frames would
            // follow each other for good.
            int frames = -1;
            QElapsedTimer quiet;
            const auto atRest = [&] {
                const int now = b.currentView().page()->framesShown();
                if (now != frames) {
                    frames = now;
                    quiet.start();
                }
                return quiet.elapsed() > 500;
            };
            QVERIFY2(waitUntil(atRest, kLoad), qPrintable(QString::number(frames)));
            QVERIFY2(engineProcesses().contains(QStringLiteral("pelorix-web")),
                     qPrintable(engineProcesses().join(QLatin1Char(' '))));
            t.click(b.closeButton(), Qt::LeftButton, {100, 100});
            t.advance(40 * kFrame);
            QVERIFY(!b.isLoaded());
            // The window's controls go at the next turn of the event loop.
            const auto ended = [] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return engineProcesses().isEmpty();
            };
            QVERIFY2(waitUntil(ended, kLoad), qPrintable(engineProcesses().join(QLatin1Char(' '))));
        }
    }

    // An engine that ended on its own (it crashed, or was killed) starts
    // again with the next page or refresh.
    void engineThatEndedStartsAgain()
    {
        TestShell t;
        Shell &shell = t.build();
        BrowserWindow &b = openBrowser(t, shell);
        host::BrowserView &v = b.currentView();
        v.navigate(t.sites().url(Site::Developer));
        QVERIFY(loaded(v, QStringLiteral("Pelorix OS 官网")));
        QList<int> pids;
        const QStringList names = engineProcesses(&pids);
        QCOMPARE(names.first(), QStringLiteral("pelorix-web"));
        ::kill(pids.first(), SIGKILL);
        QVERIFY(waitUntil([] { return engineProcesses().isEmpty(); }, kLoad));
        const int before = t.sites().requestCount(Site::Developer);
        v.refresh();
        QVERIFY(waitUntil([&] { return t.sites().requestCount(Site::Developer) > before; }, kLoad));
        QVERIFY(waitUntil([&] { return v.page()->hasFrame(); }, kLoad));
    }

    void refreshAndTitleBarDrag()
    {
        TestShell t;
        Shell &shell = t.build();
        shell.window<Desktop>().show();
        auto &b = dynamic_cast<BrowserWindow &>(*shell.browser());
        b.show();
        t.advance(17 * kFrame);
        b.currentView().navigate(t.sites().url(Site::Developer));
        QVERIFY(loaded(b.currentView(), QStringLiteral("Pelorix OS 官网")));
        const int before = t.sites().requestCount(Site::Developer);
        t.click(C(b).刷新按钮, Qt::LeftButton, {240, 240});
        QVERIFY(waitUntil([&] { return t.sites().requestCount(Site::Developer) > before; }, kLoad));
        QVERIFY(loaded(b.currentView(), QStringLiteral("Pelorix OS 官网")));
        t.click(b.titleBar(), Qt::LeftButton, {5000, 200}); // activates the browser
        t.key(Qt::Key_F5);
        QVERIFY(waitUntil([&] { return t.sites().requestCount(Site::Developer) > before + 1; },
                          kLoad));

        t.press(b.titleBar(), Qt::LeftButton, {5000, 200});
        QVERIFY(!shell.window<Desktop>().isEnabled());
        t.release(b.titleBar(), Qt::LeftButton, {5000, 200});
        QVERIFY(shell.window<Desktop>().isEnabled());
    }
};

PELORIX_TEST_MAIN(TestBrowser)
#include "tst_browser.moc"
