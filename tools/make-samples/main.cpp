// Draws the sample pictures shipped in the User folder, deterministically:
//   pelorix-make-samples DIR
// Run it again after changing a picture and commit the JPEGs it writes.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>

namespace {

QImage sunset(int w, int h)
{
    // Each picture depends only on its size and fixed constants, so a rerun draws the same pixels.
    // The sun's glow, centred on the horizon, is painted over the sky band only.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(40, 60, 130));
    sky.setColorAt(0.6, QColor(240, 130, 110));
    sky.setColorAt(1, QColor(255, 200, 140));
    // Both bands use int(h * 0.6), so the sky and the sea meet on the same row: row 540 for a
    // height of 900.
    p.fillRect(0, 0, w, int(h * 0.6), sky);
    QRadialGradient sun(QPointF(w * 0.5, h * 0.6), h * 0.18);
    sun.setColorAt(0, QColor(255, 240, 200));
    sun.setColorAt(0.4, QColor(255, 210, 150, 200));
    sun.setColorAt(1, QColor(255, 180, 120, 0));
    p.fillRect(0, 0, w, int(h * 0.6), sun);
    QLinearGradient sea(0, h * 0.6, 0, h);
    sea.setColorAt(0, QColor(200, 120, 110));
    sea.setColorAt(1, QColor(30, 40, 80));
    p.fillRect(0, int(h * 0.6), w, h - int(h * 0.6), sea);
    p.setPen(Qt::NoPen);
    // The reflection strips grow wider, thicker and fainter going down, and their offset grows
    // with i squared. At 1600 x 900, strip 0 sits at row 558 and strip 39 at about row 900, the
    // bottom edge.
    for (int i = 0; i < 40; ++i) {
        const double y = h * 0.62 + i * i * h * 0.00025;
        p.setBrush(QColor(255, 220, 180, 120 - i * 2));
        const double half = w * (0.04 + i * 0.004);
        p.drawRoundedRect(QRectF(w * 0.5 - half, y, half * 2, 2 + i * 0.08), 2, 2);
    }
    return img;
}

QImage lake(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(140, 200, 240));
    sky.setColorAt(0.5, QColor(225, 240, 250));
    sky.setColorAt(1, QColor(60, 110, 90));
    p.fillRect(img.rect(), sky);
    const QColor greens[] = {QColor(90, 140, 120), QColor(60, 110, 90), QColor(40, 80, 64)};
    // The three ranges are drawn far to near, and each sits lower and flatter than the last. Their
    // baselines are at 0.5, 0.54 and 0.58 of the height, with peaks up to 0.22, 0.17 and 0.12.
    // Each outline closes at 0.62, where the water painted afterwards covers what lies below.
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hill;
        hill.moveTo(0, h * 0.62);
        for (int x = 0; x <= w; x += 8) {
            const double peak
                    = std::abs(std::sin(x * 0.004 + layer * 1.9)) * h * (0.22 - layer * 0.05);
            hill.lineTo(x, h * (0.5 + layer * 0.04) - peak);
        }
        hill.lineTo(w, h * 0.62);
        hill.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(greens[layer]);
        p.drawPath(hill);
    }
    QLinearGradient water(0, h * 0.62, 0, h);
    water.setColorAt(0, QColor(110, 170, 190));
    water.setColorAt(1, QColor(30, 70, 90));
    p.fillRect(QRectF(0, h * 0.62, w, h * 0.38), water);
    return img;
}

QImage cityNight(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(10, 14, 40));
    sky.setColorAt(0.7, QColor(60, 40, 100));
    sky.setColorAt(1, QColor(20, 20, 40));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    // Width, position and height come from fixed modular sums of i, so the skyline never changes.
    // Building 0 starts at x = -20, past the left edge.
    for (int i = 0; i < 14; ++i) {
        const double bw = w / 10.0 + (i * 37 % 40);
        const double x = (i * 97) % w - 20;
        const double top = h * (0.35 + (i * 53 % 30) / 100.0);
        p.setBrush(QColor(25 + i * 3, 25 + i * 2, 55 + i * 3));
        p.drawRect(QRectF(x, top, bw, h - top));
        p.setBrush(QColor(255, 214, 120, 200));
        // Windows sit on a 22 by 28 pixel grid inside each building; a window is lit when (7x +
        // 3y) mod 5 is 0 or 1.
        for (double wy = top + 20; wy < h - 20; wy += 28)
            for (double wx = x + 10; wx < x + bw - 14; wx += 22)
                if ((int(wx * 7 + wy * 3) % 5) < 2)
                    p.drawRect(QRectF(wx, wy, 8, 12));
    }
    return img;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // With no argument, the pictures go to data/User under the current folder.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("data/User");
    QDir().mkpath(dir);
    const struct
    {
        const char *name;
        QImage image;
    } pictures[] = {
            {"海边日落.jpg", sunset(1600, 900)},
            {"山间湖泊.jpg", lake(1280, 800)},
            {"城市夜景.jpg", cityNight(720, 1280)},
    };
    for (const auto &pic : pictures) {
        const QString path = QDir(dir).filePath(QString::fromUtf8(pic.name));
        // Saved at quality 82. The first failed save ends the run with status 1, and the pictures
        // saved before it stay on disk.
        if (!pic.image.save(path, "JPG", 82))
            return 1;
        QTextStream(stdout) << path << '\n';
    }
    return 0;
}
