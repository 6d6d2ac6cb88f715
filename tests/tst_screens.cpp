// Every connected screen: the shell laid out again when its screen changes
// its size, as if it had started at that size; a backdrop on every other
// screen showing what lies at the bottom of the shell; the shell moving to
// another screen when its own goes, locked if it was. Run on two offscreen
// screens side by side (1920 x 1080, then 1280 x 1024).
#include "apps/settings/settingswindow.h"
#include "bars/dock.h"
#include "bars/statusbar.h"
#include "core/systemwindow.h"
#include "desktop/desktop.h"
#include "desktop/passwordmodule.h"

#include "testmain.h"
#include "testshell.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <set>

namespace {

// How many colours a widget shows: a wallpaper has hundreds, a bare
// background one.
int colours(QWidget *widget)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

} // namespace

class TestScreens final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;

private Q_SLOTS:
    // A resolution changed while running: what the windows computed from
    // the screen's size at their start they compute again.
    void laidOutAgainForANewSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 720") << QSize(1280, 720);
        QTest::newRow("1366 x 768") << QSize(1366, 768);
        QTest::newRow("2560 x 1440") << QSize(2560, 1440);
    }
    void laidOutAgainForANewSize()
    {
        QFETCH(QSize, size);
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        StatusBar &bar = shell.window<StatusBar>();
        const double width = size.width() * 15.0;
        const double height = size.height() * 15.0;
        t.screen().resizeTo(size);
        // The cover: the whole screen, its clock in the middle.
        QCOMPARE(bar.geometry().width(), width);
        const host::Label &clock = E(bar).时间;
        QCOMPARE(clock.left(), std::floor((width - clock.width()) / 2));
        QCOMPARE(shell.system().screenHeight(), size.height());
        QCOMPARE(shell.window<Desktop>().geometry(), QRectF(0, 0, width, height));
        // Rolled up at the new size: the bar spans it, the dock stands at
        // its bottom in the middle.
        t.rollUp();
        QCOMPARE(bar.width(), width);
        Dock &dock = shell.window<Dock>();
        QCOMPARE(dock.top(), Dock::topOn(size.height()));
        QCOMPARE(dock.left(), width / 2 - dock.width() / 2);
        // A window that stood where the new screen ends is within reach.
        SettingsWindow &settings = shell.window<SettingsWindow>();
        settings.show();
        t.advance(17 * kFrame);
        settings.move(26000, 14000);
        t.screen().resizeTo(size);
        t.screen().resizeTo(QSize(1920, 1080));
        t.screen().resizeTo(size);
        QVERIFY(settings.left() + 600 <= width);
        QVERIFY(settings.top() + 600 <= height);
        // The icons keep their places where they fit.
        for (host::PictureBox *icon : E(shell.window<Desktop>()).icons()) {
            QVERIFY(icon->left() + icon->width() <= width);
            QVERIFY(icon->top() + icon->height() <= dock.top());
        }
    }

    // The second screen shows the shell's bottom: the lock cover's picture
    // while it covers the screen, the desktop's wallpaper after the
    // roll-up. Never a bare background.
    void theOtherScreenShowsTheWallpaper()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        TestShell t;
        t.build();
        QCOMPARE(t.displays().backdrops(), 1);
        QWidget *backdrop = t.displays().backdropOn(QGuiApplication::screens().at(1));
        QVERIFY(backdrop);
        QCOMPARE(backdrop->geometry(), QRect(1920, 0, 1280, 1024));
        QVERIFY(t.bootToDesktop());
        t.advance(1000);
        QVERIFY2(colours(backdrop) > 100, qPrintable(QString::number(colours(backdrop))));
        t.rollUp();
        t.advance(1000);
        QVERIFY2(colours(backdrop) > 100, qPrintable(QString::number(colours(backdrop))));
    }

    // The shell's own screen goes: the shell moves to the one left, laid
    // out for its size, locked if it was; the screen it takes shows no
    // backdrop any more.
    void theMainScreenGoes()
    {
        TestShell::Options options;
        // The clock shown follows the test's clock.
        options.start = QDateTime(QDate(2026, 12, 14), QTime(9, 0, 0));
        t_.reset(new TestShell(options));
        TestShell &t = *t_;
        t.writeFile(QStringLiteral("配置文件/key.ini"), QByteArray("\x55\xf8\x06\x00", 4));
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        QVERIFY(E(shell.window<Desktop>()).密码.isVisible());
        QScreen *first = QGuiApplication::screens().at(0);
        QScreen *second = QGuiApplication::screens().at(1);
        t.displays().screenRemoved(first);
        QCOMPARE(t.displays().mainScreen(), second);
        // (The screen left is still there here: it shows a backdrop now.)
        QVERIFY(!t.displays().backdropOn(second));
        QVERIFY(t.displays().backdropOn(first));
        QCOMPARE(t.screen().size(), QSize(1280, 1024));
        QCOMPARE(shell.window<Desktop>().width(), 1280 * 15.0);
        // Still locked: the panel asks, nothing else is there.
        QVERIFY(t.screen().lock().isEngaged());
        QVERIFY(E(shell.window<Desktop>()).密码.isVisible());
        QVERIFY(!shell.window<Dock>().isVisible());
        // The clock ticks on, and the password opens the desktop there.
        const QString before = E(shell.window<StatusBar>()).时间.caption();
        t.advance(1000);
        QVERIFY(E(shell.window<StatusBar>()).时间.caption() != before);
        host::TextBox &box = E(shell.window<Desktop>()).密码;
        t.click(box, Qt::LeftButton, {300, 200});
        QTest::keyClicks(box.edit(), QStringLiteral("456789"));
        QCOMPARE(box.text(), QStringLiteral("456789"));
        // The keys reach it on its new screen: Enter logs in.
        QCOMPARE(QApplication::focusWidget(), box.edit());
        t.key(Qt::Key_Return);
        QVERIFY(shell.window<Dock>().isVisible());
        QCOMPARE(shell.window<Dock>().top(), Dock::topOn(1024));
        t_.reset();
    }

private:
    std::unique_ptr<TestShell> t_;
};

PELORIX_TEST_MAIN(TestScreens)
#include "tst_screens.moc"
