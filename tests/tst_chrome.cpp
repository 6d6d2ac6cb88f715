// The window chrome on the manual clock: fades, close and minimize, hover
// pictures and both kinds of title-bar drag.
#include "core/browser.h"
#include "apps/store/appstorewindow.h"
#include "apps/settings/settingswindow.h"
#include "apps/files/myfileswindow.h"
#include "apps/video/videoplayer.h"
#include "apps/viewer/imageviewer.h"
#include "apps/weather/weatherwindow.h"
#include "core/chrome.h"
#include "core/imagestore.h"
#include "desktop/desktop.h"

#include "core/messagewindow.h"
#include "apps/anime/animeassistant.h"
#include "testmain.h"
#include "testshell.h"

#include <QTest>

// Each test builds its own TestShell and advances its manual clock by hand, in steps of kFrame, so
// the numbers checked below depend on the count of ticks passed and not on wall time.
class TestChrome final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;

private Q_SLOTS:
    void fadesInInSeventeenTicks()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        ChromeWindow &w = shell.window<WeatherWindow>();
        w.show();
        QVERIFY(w.isVisible());
        QVERIFY(!w.isDrawn()); // opacity 0
        // Sixteen ticks give 240, so the fade adds 15 per tick; the seventeenth tick gives 255 and
        // should end the fade.
        t.advance(16 * kFrame);
        // The fade is still unfinished, so its timer stays enabled until the next tick.
        QCOMPARE(w.FadeAlpha, 240);
        QVERIFY(w.fadeIn().enabled());
        t.advance(kFrame);
        QCOMPARE(w.FadeAlpha, 255);
        QCOMPARE(w.opacity(), 255);
        QVERIFY(!w.fadeIn().enabled());
        // Once the fade has finished, the surface is left with no graphics effect.
        QVERIFY(!w.surface()->graphicsEffect());
        // Centred on the screen.
        QCOMPARE(w.left(), std::floor((28800 - 10650) / 2.0));
    }

    void closeFadesOutAndUnloads()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        ChromeWindow &w = shell.window<WeatherWindow>();
        w.show();
        t.advance(17 * kFrame);
        // A right click on the close button starts no fade-out: after five ticks the alpha is
        // still 255.
        t.click(w.closeButton(), Qt::RightButton);
        t.advance(5 * kFrame);
        QCOMPARE(w.FadeAlpha, 255);
        t.click(w.closeButton());
        // Fading out runs the same 15 per tick downward: 255 - 16 * 15 = 15 after sixteen ticks.
        // The window stays loaded until the tick that would take it to zero.
        t.advance(16 * kFrame);
        QVERIFY(w.isLoaded());
        QCOMPARE(w.FadeAlpha, 15);
        t.advance(kFrame);
        QVERIFY(!w.isLoaded());
    }

    void closeWhileFadingIn()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        ChromeWindow &w = shell.window<WeatherWindow>();
        w.show();
        t.advance(5 * kFrame);
        // Five ticks into the fade-in: 5 * 15 = 75.
        QCOMPARE(w.FadeAlpha, 75);
        t.click(w.closeButton());
        // The fade-out starts from the alpha reached so far, not from 255: 75 - 4 * 15 = 15, so
        // one more tick unloads the window.
        t.advance(4 * kFrame);
        QVERIFY(w.isLoaded());
        QCOMPARE(w.FadeAlpha, 15);
        t.advance(kFrame);
        QVERIFY(!w.isLoaded());
        // Closing before the first fade-in tick still ends the window.
        w.show();
        t.click(w.closeButton());
        t.advance(kFrame);
        QVERIFY(!w.isLoaded());
    }

    void aClickedWindowComesForward()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        ChromeWindow &settings = shell.window<SettingsWindow>();
        ChromeWindow &files = shell.window<MyFilesWindow>();
        settings.show();
        files.show();
        t.advance(17 * kFrame);
        // A surface's index among the screen's children is its stacking place; a higher index lies
        // above a lower one.
        const auto order
                = [&](host::Form &f) { return t.screen().children().indexOf(f.surface()); };
        QVERIFY(order(files) > order(settings));
        // The settings window was shown first and lies below files until its title bar is clicked.
        t.click(settings.titleBar(), Qt::LeftButton, {3000, 200});
        QVERIFY(order(settings) > order(files));
        QCOMPARE(t.screen().activeForm(), &settings);
        // The desktop is the background: a click on it covers nothing.
        t.click(shell.window<Desktop>().self(), Qt::LeftButton, {27500, 2000});
        // The desktop becomes the active form, yet it stays below the settings window.
        QVERIFY(order(settings) > order(shell.window<Desktop>()));
        QCOMPARE(t.screen().activeForm(), &shell.window<Desktop>());
    }

    void minimizeKeepsTheWindow()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        ChromeWindow &w = shell.window<MyFilesWindow>();
        w.show();
        t.advance(17 * kFrame);
        // The title bar is 600 twips tall, which is 40 pixels at 15 twips per pixel.
        QCOMPARE(w.titleBar().height(), 600.0);
        w.move(3000, 2000);
        // Only the left button minimizes; after a right click the window is still visible.
        t.click(w.minimizeButton(), Qt::RightButton);
        QVERIFY(w.isVisible());
        t.click(w.minimizeButton());
        QVERIFY(!w.isVisible());
        QVERIFY(w.isLoaded());
        // Showing it again restores it at once, with no fade: it is fully opaque, at the same
        // left, and the fade-in timer is off.
        w.show();
        QVERIFY(w.isDrawn());
        QCOMPARE(w.opacity(), 255);
        QCOMPARE(w.left(), 3000.0);
        QVERIFY(!w.fadeIn().enabled());
    }

    void hoverPicturesStay()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        ChromeWindow &w = shell.browser()->window();
        w.show();
        t.advance(17 * kFrame);
        // Store index 1 is the close button's resting picture, 2 its hover picture, and 4 the
        // minimize button's hover picture.
        QCOMPARE(w.closeButton().picture().storeIndex, 1);
        t.moveTo(w.closeButton(), {240, 240}, Qt::NoButton);
        QCOMPARE(w.closeButton().picture().storeIndex, 2);
        // Moving off the button onto the title bar leaves the hover picture in place.
        t.moveTo(w.titleBar(), {5000, 240}, Qt::NoButton);
        QCOMPARE(w.closeButton().picture().storeIndex, 2);
        t.moveTo(w.minimizeButton(), {240, 240}, Qt::NoButton);
        QCOMPARE(w.minimizeButton().picture().storeIndex, 4);
        // The next load starts from the design pictures.
        w.unload();
        QCOMPARE(w.closeButton().picture().storeIndex, 1);
    }

    void sharedDragKeepsTheGrabbedPoint()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        ChromeWindow &w = shell.window<WeatherWindow>();
        w.show();
        t.advance(17 * kFrame);
        const QPointF start(w.left(), w.top());
        // The shared drag keeps its state on the shell (shell.drag), not on the window. The press
        // records the grab point in title-bar coordinates.
        t.press(w.titleBar(), Qt::LeftButton, {3000, 150});
        QVERIFY(shell.drag.Dragging);
        QCOMPARE(int(shell.drag.GrabX), 3000);
        t.moveTo(w.titleBar(), {3600, 450});
        QCOMPARE(QPointF(w.left(), w.top()), start + QPointF(600, 300));
        // The bar has already moved with the window, so x is taken relative to the moved window.
        // For example, left = (start + 600) + (2850 - 3000) = start + 450, and top = (start + 300)
        // + (150 - 150) = start + 300.
        t.moveTo(w.titleBar(), {3000 - 150, 150});
        QCOMPARE(QPointF(w.left(), w.top()), start + QPointF(450, 300));
        t.release(w.titleBar(), Qt::LeftButton, {3000, 150});
        QVERIFY(!shell.drag.Dragging);
        // Once released, a plain move over the bar leaves the window where it is.
        t.moveTo(w.titleBar(), {4000, 150}, Qt::NoButton);
        QCOMPARE(QPointF(w.left(), w.top()), start + QPointF(450, 300));
        // Only the left button drags here; the settings window takes any.
        t.press(w.titleBar(), Qt::RightButton, {3000, 150});
        QVERIFY(!shell.drag.Dragging);
        t.release(w.titleBar(), Qt::RightButton, {3000, 150});
        ChromeWindow &s = shell.window<SettingsWindow>();
        s.show();
        t.advance(17 * kFrame);
        const double left = s.left();
        // The settings window drags with the right button too, by the pointer's offset: 3300 -
        // 3000 = 300.
        t.press(s.titleBar(), Qt::RightButton, {3000, 300});
        t.moveTo(s.titleBar(), {3300, 300}, Qt::RightButton);
        QCOMPARE(s.left(), left + 300);
        t.release(s.titleBar(), Qt::RightButton, {3300, 300});
    }

    void sharedDragRounding_data()
    {
        QTest::addColumn<double>("grabX");
        QTest::addColumn<double>("moveX");
        QTest::addColumn<double>("expectedLeft");
        // Expected left is 1000 - round(grab) + round(move), with halves going to the even
        // integer: 100.5 rounds to 100 and 101.5 rounds to 102.
        QTest::newRow("grab rounds half to even") << 100.5 << 200.0 << 1000.0 - 100 + 200;
        QTest::newRow("grab rounds half up to even") << 101.5 << 200.0 << 1000.0 - 102 + 200;
        QTest::newRow("move rounds half to even") << 100.0 << 200.5 << 1000.0 - 100 + 200;
        // Far past an edge the window stops where its buttons stay in reach.
        QTest::newRow("past the 16-bit range stops at the right edge")
                << 0.0 << 40000.0 << 28800.0 - (600 + 480) - 600;
        // A huge leftward move holds the left at -120.
        QTest::newRow("below the range stops at the left edge") << 30000.0 << -10000.0 << -120.0;
    }
    void sharedDragRounding()
    {
        QFETCH(double, grabX);
        QFETCH(double, moveX);
        QFETCH(double, expectedLeft);
        TestShell t({false, true});
        Shell &shell = t.build();
        ChromeWindow &w = shell.window<WeatherWindow>();
        w.show();
        w.move(1000, 1000);
        host::PictureBox &bar = w.titleBar();
        // The handlers are called directly with fractional twips, bypassing the simulated pointer,
        // so the rounding itself is what gets checked. No fade is waited for.
        bar.onMouseDown(host::LeftButton, 0, grabX, 0);
        bar.onMouseMove(host::LeftButton, 0, moveX, 0);
        QCOMPARE(w.left(), expectedLeft);
        // The shared drag state records the same clamped left that the window took.
        QCOMPARE(double(shell.drag.NewLeft), expectedLeft);
    }

    void windowDragHasNoRounding()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        ChromeWindow &w = shell.window<AppStoreWindow>();
        w.show();
        t.advance(17 * kFrame);
        // The app store's title bar spans the full window width and is 600 twips tall.
        QCOMPARE(w.titleBar().geometry(), QRectF(0, 0, w.width(), 600));
        w.move(1000, 1000);
        host::PictureBox &bar = w.titleBar();
        bar.onMouseDown(host::RightButton, 0, 100.5, 10);
        bar.onMouseMove(host::RightButton, 0, 300, 10);
        // This drag state belongs to the window (windowDrag) rather than to the shell.
        QCOMPARE(w.left(), 1000.0); // a right press only records the grab
        bar.onMouseDown(host::LeftButton, 0, 100.5, 10.25);
        // The grab point is stored as a whole number, 100.5 becoming 100, and 10.25 becoming 10 in
        // y.
        QCOMPARE(w.windowDrag().GrabX, 100);
        bar.onMouseMove(host::LeftButton, 0, 150.75, 20);
        // The move offsets are used unrounded: left = 1000 + 150.75 - 100 = 1050.75 and top = 1000
        // + 20 - 10 = 1010.
        QCOMPARE(w.left(), 1000 + 150.75 - 100);
        QCOMPARE(w.top(), 1000 + 20.0 - 10);
        bar.onMouseMove(host::LeftButton, 0, 60000, 0);
        // 28800 - (720 + 480) - 600 = 27000, the screen's right-edge limit for this window.
        QCOMPARE(w.left(), 28800.0 - (720 + 480) - 600); // no 16-bit bound, the screen's
        bar.onMouseUp(host::LeftButton, 0, 0, 0);
        QVERIFY(!w.windowDrag().Dragging);
    }

    // However far a title bar is dragged, up under the status bar or off
    // any edge, the window keeps its title bar below the bar and its close
    // button and a grip on the screen: a click on it still closes it.
    void windowsStayReachable_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPointF>("by");
        const QList<QPair<const char *, QPointF>> ways = {{"up", {0, -30000}},
                                                          {"left", {-40000, 0}},
                                                          {"right", {40000, 0}},
                                                          {"down", {0, 30000}}};
        // Four windows crossed with four directions make sixteen rows, named "window, direction".
        for (const char *window : {"app store", "weather", "anime assistant", "message"}) {
            for (const auto &[name, by] : ways)
                QTest::newRow(qPrintable(
                        QStringLiteral("%1, %2").arg(QLatin1String(window), QLatin1String(name))))
                        << QString::fromLatin1(window) << by;
        }
    }
    void windowsStayReachable()
    {
        QFETCH(QString, window);
        QFETCH(QPointF, by);
        TestShell t({false, true});
        Shell &shell = t.build();
        host::Form *form = nullptr;
        host::PictureBox *bar = nullptr;
        host::PictureBox *close = nullptr;
        host::PictureBox *last = nullptr; // the rightmost button of the bar
        // The message window has no minimize button, so its close button is also its rightmost
        // one.
        if (window == QLatin1String("message")) {
            MessageWindow &msg = shell.message();
            msg.showNotice(QStringLiteral("锁屏壁纸设置成功！"));
            // The message is allowed to settle before it is dragged.
            t.settleMessage();
            form = &msg;
            bar = &E(msg).Picture1;
            close = &E(msg).关闭;
            last = close;
        } else {
            ChromeWindow &w = window == QLatin1String("app store")
                    ? static_cast<ChromeWindow &>(shell.window<AppStoreWindow>())
                    : window == QLatin1String("weather")
                    ? static_cast<ChromeWindow &>(shell.window<WeatherWindow>())
                    : shell.window<AnimeAssistant>();
            w.show();
            t.advance(17 * kFrame);
            form = &w;
            bar = &w.titleBar();
            close = &w.closeButton();
            last = &w.minimizeButton();
        }
        const QPointF grab(2000, 200);
        t.press(*bar, Qt::LeftButton, grab);
        t.moveTo(*bar, grab + by);
        t.release(*bar, Qt::LeftButton, grab);
        const QRectF screen(0, 0, t.screen().widthTwips(), t.screen().heightTwips());
        // 400 twips from the top is taken as the lowest point the title bar may be pushed up to,
        // under the status bar.
        QVERIFY2(form->top() >= 400, qPrintable(QString::number(form->top())));
        const QPoint corner = close->widget()->mapTo(&t.screen(), QPoint(0, 0));
        // mapTo gives pixels; multiplying by 15 turns the corner into twips, to match the twip
        // sizes of the screen and the button.
        const QRectF button(corner.x() * 15.0, corner.y() * 15.0, close->width(), close->height());
        QVERIFY2(screen.contains(button),
                 qPrintable(QStringLiteral("%1,%2").arg(button.left()).arg(button.top())));
        // Moved back by the grip beside its buttons, then closed.
        const double left = form->left();
        // The grip sits 300 twips right of the rightmost button on the bar, a spot that is still
        // on screen after any of the pushes.
        const QPointF grip(last->left() + last->width() + 300, 200);
        t.press(*bar, Qt::LeftButton, grip);
        // The window is dragged back 1500 twips against a horizontal push. For an up or down push,
        // by.x() is 0, so it moves right.
        t.moveTo(*bar, grip + QPointF(by.x() > 0 ? -1500 : 1500, 0));
        t.release(*bar, Qt::LeftButton, grip);
        QVERIFY(form->left() != left);
        t.click(*close, Qt::LeftButton, {240, 240});
        // Seventeen ticks cover the whole fade-out, after which the window is unloaded.
        t.advance(17 * kFrame);
        QVERIFY(!form->isLoaded());
    }

    void settingsCloseEndsWhenFilesAreMissing()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        ChromeWindow &s = shell.window<SettingsWindow>();
        s.show();
        t.advance(17 * kFrame);
        // With FilesMissing set, closing the settings window ends the whole screen rather than
        // only unloading the window.
        shell.FilesMissing = true;
        t.click(s.closeButton());
        QVERIFY(t.screen().hasEnded());
    }
};

PELORIX_TEST_MAIN(TestChrome)
#include "tst_chrome.moc"
