// What a fading or translucent window looks like on the screen: whichever
// way it is drawn (a still of the window, the window painting itself with
// its opacity, only its controls over its own colour), every pixel is the
// window at full opacity blended with what lies beneath it.
#include "apps/viewer/imageviewer.h"
#include "apps/weather/weatherwindow.h"
#include "bars/statusbar.h"
#include "core/bootscreen.h"
#include "host/elements.h"
#include "host/fadeeffect.h"
#include "host/fonts.h"
#include "testmain.h"
#include "testshell.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmapCache>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

namespace {

// repaint: the whole screen drawn anew, else only what changed since the
// last frame (as the clock's tick draws it).
QImage shot(host::Screen &screen, bool repaint = true)
{
    QCoreApplication::sendPostedEvents();
    if (repaint)
        screen.repaint();
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
            QImage::Format_RGB32);
}

// The largest difference of a channel between what shows and the window
// blended by hand, over the window's place on the screen.
int blendError(host::Screen &screen, host::Form &form, bool repaint)
{
    const int alpha = form.opacity();
    const QImage shown = shot(screen, repaint);
    form.setOpacity(255);
    const QImage whole = shot(screen);
    form.setOpacity(0);
    const QImage beneath = shot(screen);
    form.setOpacity(alpha);
    const double ratio = shown.width() / double(screen.width());
    const QRectF g = form.geometry();
    const QRect area = QRectF(g.left() / 15 * ratio, g.top() / 15 * ratio, g.width() / 15 * ratio,
                              g.height() / 15 * ratio)
                               .toAlignedRect()
                               .intersected(shown.rect());
    const double a = alpha / 255.0;
    int worst = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb s = shown.pixel(x, y), o = whole.pixel(x, y), b = beneath.pixel(x, y);
            for (const int shift : {16, 8, 0}) {
                const auto channel = [shift](QRgb c) { return int((c >> shift) & 0xff); };
                const double expected = a * channel(o) + (1 - a) * channel(b);
                worst = std::max(worst, int(std::abs(channel(s) - expected) + 0.5));
            }
        }
    }
    return worst;
}

} // namespace

class TestFade final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void looksLikeTheWindowBlended_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("a window fading in, drawn from its still") << "window";
        QTest::newRow("the image viewer's first step, with the picture it was opened with")
                << "viewer";
        QTest::newRow("the cover rolling up, painting itself") << "cover";
        QTest::newRow("the boot fading its controls over the black screen") << "boot";
        QTest::newRow("the status bar at rest, translucent with its clock") << "bar";
        QTest::newRow("the status bar after its clock ticked, only the time drawn") << "tick";
    }
    void looksLikeTheWindowBlended()
    {
        QFETCH(QString, state);
        TestShell::Options options;
        // A clock of its own, so that the time shown changes as it advances.
        options.start = QDateTime(QDate(2026, 12, 13), QTime(9, 59, 58));
        TestShell t(options);
        Shell &shell = t.build();
        host::Form *form = nullptr;
        if (state == QLatin1String("boot")) {
            BootScreen &boot = shell.boot();
            shell.start();
            QVERIFY(t.stepUntil([&] { return boot.isLayered() && boot.opacity() < 130; }));
            form = &boot;
        } else {
            QVERIFY(t.bootToDesktop());
            t.advance(1000);
            StatusBar &bar = shell.window<StatusBar>();
            if (state == QLatin1String("cover")) {
                t.click(bar.self(), Qt::LeftButton,
                        {t.screen().widthTwips() / 2, t.screen().heightTwips() / 2});
                t.advance(6 * 25);
                QVERIFY(bar.height() < t.screen().heightTwips());
                form = &bar;
            } else {
                t.rollUp();
                if (state == QLatin1String("bar") || state == QLatin1String("tick")) {
                    form = &bar;
                } else if (state == QLatin1String("viewer")) {
                    // As My Files opens it: loaded, filled, shown.
                    shell.window<ImageViewer>().open(
                            host::Picture::fromFile(t.path(QStringLiteral("User/山间湖泊.jpg"))));
                    t.advance(16);
                    form = &shell.window<ImageViewer>();
                } else {
                    shell.window<WeatherWindow>().show();
                    t.advance(8 * 16);
                    form = &shell.window<WeatherWindow>();
                }
            }
        }
        QVERIFY2(form->opacity() > 0 && form->opacity() < 255,
                 qPrintable(QString::number(form->opacity())));
        const bool tick = state == QLatin1String("tick");
        if (tick) {
            shot(t.screen());
            // Digits of other widths each second, the bar drawn only where
            // the time changed.
            for (int i = 0; i < 3; ++i) {
                t.advance(1000);
                QCoreApplication::sendPostedEvents();
            }
        }
        QCOMPARE_LE(blendError(t.screen(), *form, !tick), 3);
    }

    // Each step of a fade-in as it is drawn: the still is taken before the
    // first step and afresh every few steps, into the buffer of the last
    // one, and each step must still be the window blended with what lies
    // beneath it.
    void everyStepOfAFadeInLooksBlended()
    {
        // A large window's still is too big for Qt's pixmap cache: none is
        // kept there, as none would be for it.
        const int cacheLimit = QPixmapCache::cacheLimit();
        QPixmapCache::setCacheLimit(0);
        const auto restore = qScopeGuard([cacheLimit] { QPixmapCache::setCacheLimit(cacheLimit); });
        QWidget screen;
        screen.resize(320, 200);
        QPalette dark = screen.palette();
        dark.setColor(QPalette::Window, QColor(20, 40, 90));
        screen.setPalette(dark);
        screen.setAutoFillBackground(true);
        // A window of a panel with a caption, and a shade of half its
        // strength straight over the screen.
        auto *form = new QWidget(&screen);
        form->setGeometry(40, 30, 220, 120);
        const auto filled = [form](QRect place, QColor colour) {
            auto *part = new QWidget(form);
            part->setGeometry(place);
            QPalette palette = part->palette();
            palette.setColor(QPalette::Window, colour);
            part->setPalette(palette);
            part->setAutoFillBackground(true);
            return part;
        };
        QWidget *panel = filled({0, 0, 220, 60}, QColor(240, 240, 240));
        filled({0, 60, 220, 60}, QColor(255, 255, 255, 128));
        host::Label caption(panel, QStringLiteral("正在获取天气信息..."));
        caption.setFont(host::designFont(QStringLiteral("微软雅黑"), 12));
        caption.setGeometry(150, 150, 3000, 450);
        auto *effect = new host::FadeEffect(form);
        form->setGraphicsEffect(effect);
        const auto grab = [&screen] {
            return screen.grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        effect->setOpacity(1.0);
        const QImage whole = grab();
        effect->setOpacity(0.0);
        const QImage beneath = grab();
        effect->takeStill(); // as a window does before its first step
        for (int step = 1; step < 17; ++step) {
            const double a = step / 17.0;
            effect->setOpacity(a);
            const QImage shown = grab();
            int worst = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    for (const int shift : {16, 8, 0}) {
                        const auto channel = [shift](QRgb c) { return int((c >> shift) & 0xff); };
                        const double expected = a * channel(whole.pixel(x, y))
                                + (1 - a) * channel(beneath.pixel(x, y));
                        worst = std::max(
                                worst, int(std::abs(channel(shown.pixel(x, y)) - expected) + 0.5));
                    }
                }
            }
            QVERIFY2(worst <= 3,
                     qPrintable(QStringLiteral("step %1: off by %2").arg(step).arg(worst)));
        }
    }

    // A still is mended by drawing only the part that changed, so a label
    // asked for any part of itself must draw there exactly what it draws
    // whole, up to the last sliver of a glyph that leans past its advance.
    void aLabelDrawnInPartMatchesItDrawnWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("a date, left as in the bar")
                << "2026年12月13日 星期日" << int(Qt::AlignLeft) << false << false;
        QTest::newRow("centred") << "10:59:58" << int(Qt::AlignHCenter) << false << false;
        QTest::newRow("right") << "10:59:58" << int(Qt::AlignRight) << false << false;
        QTest::newRow("italic, the last letter leaning out")
                << "Pelorix fff" << int(Qt::AlignLeft) << true << false;
        // A dialog's text: its lines are as long as the words allow, so
        // the ink of a line is not where one line's would be.
        QTest::newRow("word-wrapped into lines, left as in the dialog")
                << "系统文件丢失！请前往官网下载完整的Pelorix OS文件。" << int(Qt::AlignLeft)
                << false << true;
        QTest::newRow("word-wrapped, centred")
                << "Pelorix OS V3.0.0 Pelorix 开发组 制作 short long words" << int(Qt::AlignHCenter)
                << false << true;
    }
    void aLabelDrawnInPartMatchesItDrawnWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(bool, italic);
        QFETCH(bool, wrapped);
        QWidget parent;
        host::Label label(&parent, text);
        QFont font = host::designFont(QStringLiteral("微软雅黑 Light"), 15);
        font.setItalic(italic);
        label.setFont(font);
        label.setAlignment(Qt::Alignment(alignment));
        label.setWordWrap(wrapped);
        label.setGeometry(0, 0, wrapped ? 3705 : 6000, wrapped ? 1500 : 375);
        QLabel *shown = label.label();
        const auto draw = [shown](const QRegion &part) {
            QImage image(shown->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            shown->render(&image, part.boundingRect().topLeft(), part, QWidget::DrawChildren);
            return image;
        };
        const QImage whole = draw(QRegion(shown->rect()));
        QVERIFY(whole != draw(QRegion(0, 0, 1, 1))); // there is ink to miss
        for (int x = 0; x < whole.width(); ++x) {
            const QImage column = draw(QRegion(x, 0, 1, whole.height()));
            QVERIFY2(column.copy(x, 0, 1, whole.height()) == whole.copy(x, 0, 1, whole.height()),
                     qPrintable(QStringLiteral("column %1 of %2").arg(x).arg(whole.width())));
        }
        // And a row at a time: a line below the first is reached too.
        for (int y = 0; y < whole.height(); ++y) {
            const QImage row = draw(QRegion(0, y, whole.width(), 1));
            QVERIFY2(row.copy(0, y, whole.width(), 1) == whole.copy(0, y, whole.width(), 1),
                     qPrintable(QStringLiteral("row %1 of %2").arg(y).arg(whole.height())));
        }
    }
};

PELORIX_TEST_MAIN(TestFade)
#include "tst_fade.moc"
