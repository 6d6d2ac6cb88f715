// The app store's showcase: placement, rotation on the manual clock and the
// picture that opens the developer site.
#include "core/browser.h"
#include "core/chrome.h"
#include "apps/store/appstorewindow.h"

#include "core/messagewindow.h"

#include "testmain.h"
#include "testshell.h"

#include <QTabBar>
#include <QTest>

// Each test builds its own TestShell and Shell, so no clock, window or link state carries from one
// test to the next.
class TestStore final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;

private Q_SLOTS:
    // The expected slots put the picture named L at -5520, ending at 2000 and so wholly left of
    // the window, M at 1880 to 9400, and R at 9360 to 16880, which starts inside the 11280-wide
    // window and runs past its right edge.
    void placesTheShowcase()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        AppStoreWindow &w = shell.window<AppStoreWindow>();
        w.show();
        StoreElements &c = C(w);
        QCOMPARE(w.titleBar().geometry(), QRectF(0, 0, 11280, 600));
        // The tab control is 11280 + 350 = 11630 wide and starts at -310, so it ends at 11320, 40
        // past the window's right edge.
        QCOMPARE(c.SSTab1.geometry(), QRectF(-310, 3000, 11280 + 350, 8280));
        QCOMPARE(c.展示栏L.geometry(), QRectF(-5520, 600, 7520, 2400));
        QCOMPARE(c.展示栏M.geometry(), QRectF(1880, 600, 7520, 2400));
        QCOMPARE(c.展示栏R.geometry(), QRectF(9360, 600, 7520, 2400));
        QCOMPARE(c.展示栏M.picture().pixmap.size(), QSize(501, 160));
        QCOMPARE(c.Title.caption(), QStringLiteral("新鲜APP"));
        // No clock has been advanced yet, so the showcase must still be at its first step.
        QCOMPARE(w.ShowcaseStep, 0);
        // The control stands 310 twips left of the window, but its first
        // tab reads "Tab 0" whole, inside the window.
        auto *tabs = c.SSTab1.widget()->findChild<QTabBar *>();
        QVERIFY(tabs);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Tab 0"));
        // The tab's top-left corner is mapped into the window surface, where x >= 0 means its left
        // edge lies inside the window even though the control starts at -310.
        QVERIFY(tabs->mapTo(w.surface(), tabs->tabRect(0).topLeft()).x() >= 0);
    }

    // Each row gives the left edges after that many steps: one step moves L to 1880, M to 9360 and
    // R from 9360 round to -5520, and three steps bring back the starting layout.
    void rotatesEveryFiveSeconds_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("middle");
        QTest::addColumn<double>("right");
        QTest::newRow("one step") << 1 << 1880.0 << 9360.0 << -5520.0;
        QTest::newRow("two steps") << 2 << 9360.0 << -5520.0 << 1880.0;
        QTest::newRow("three steps: back") << 3 << -5520.0 << 1880.0 << 9360.0;
    }
    void rotatesEveryFiveSeconds()
    {
        QFETCH(int, steps);
        QFETCH(double, left);
        QFETCH(double, middle);
        QFETCH(double, right);
        TestShell t({false, true});
        Shell &shell = t.build();
        AppStoreWindow &w = shell.window<AppStoreWindow>();
        w.show();
        // Stopping one millisecond short shows the step has not fired yet: for two steps the clock
        // reaches 9999 and ShowcaseStep still reads 1, then the extra millisecond makes it 2.
        t.advance(steps * 5000 - 1);
        QCOMPARE(w.ShowcaseStep, steps - 1);
        t.advance(1);
        StoreElements &c = C(w);
        QCOMPARE(c.展示栏L.left(), left);
        QCOMPARE(c.展示栏M.left(), middle);
        QCOMPARE(c.展示栏R.left(), right);
        // The step wraps modulo 3, so after three steps it reads 0 again.
        QCOMPARE(w.ShowcaseStep, steps % 3);
    }

    void onlyTheMiddlePictureOpensTheSite()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        // A stand-in for the browser library records what it is asked to open.
        struct RecordingBrowser final : Browser
        {
            explicit RecordingBrowser(Shell &shell)
                : w(shell,
                    ChromeSpec::window(QStringLiteral("浏览器"), {4800, 3600}, {4800, 495}, 360,
                                       840))
            {
            }
            ChromeWindow &window() override { return w; }
            void browse(const QString &address) override { browsed = address; }
            void browseFirstTab(const QString &address) override { browsed = address; }
            ChromeWindow w;
            QString browsed;
        } browser(shell);
        // The shell's browser link is replaced with a lambda returning the local recorder, which
        // lives in this test's scope for as long as the shell uses it.
        shell.links.browser = [&] { return &browser; };
        // A reference, so it shows the recorder's latest address after each click.
        const QString &browsed = browser.browsed;
        AppStoreWindow &w = shell.window<AppStoreWindow>();
        w.show();
        t.advance(5000);
        StoreElements &c = C(w);
        // The click lands on the middle slot, but it is expected not to load the browser window.
        t.click(c.展示栏L, Qt::LeftButton, {3000, 1200}); // now in the middle slot
        QVERIFY(!shell.browser()->window().isLoaded());
        // A right click on M must not load the browser either.
        t.click(c.展示栏M, Qt::RightButton, {900, 1200});
        QVERIFY(!shell.browser()->window().isLoaded());
        // After one step M stands in the right slot at 9360, so a click 900 into it falls at
        // 10260, inside the 11280-wide window.
        t.click(c.展示栏M, Qt::LeftButton, {900, 1200}); // its visible part at the right edge
        QVERIFY(shell.browser()->window().isVisible());
        // The recorded address must be exactly the shell's developer site.
        QCOMPARE(browsed, shell.sites().developer);
    }

    // With the library folder pointing nowhere, shell.browser() is expected to stay null and a
    // click on M to raise a message while the store window stays open.
    void aMissingBrowserLibraryIsAMessageNotACrash()
    {
        TestShell::Options options{false, true};
        options.libraryFolder = QStringLiteral("/nonexistent");
        TestShell t(options);
        Shell &shell = t.build();
        AppStoreWindow &w = shell.window<AppStoreWindow>();
        w.show();
        t.advance(5000);
        t.click(C(w).展示栏L, Qt::LeftButton, {3000, 1200}); // now in the middle slot
        t.click(C(w).展示栏M, Qt::LeftButton, {900, 1200});
        QVERIFY(!shell.browser());
        t.settleMessage();
        QCOMPARE(t.messageText(), QStringLiteral("浏览器组件无法加载，请重新安装 Pelorix OS。"));
        QVERIFY(w.isVisible());
        // Said again every time a page is asked for.
        shell.message().unload();
        // The message window was unloaded first, so the same text can only come from a new message
        // raised by this click.
        t.click(C(w).展示栏M, Qt::LeftButton, {900, 1200});
        QCOMPARE(t.messageText(), QStringLiteral("浏览器组件无法加载，请重新安装 Pelorix OS。"));
        QVERIFY(w.isVisible());
    }
};

PELORIX_TEST_MAIN(TestStore)
#include "tst_store.moc"
