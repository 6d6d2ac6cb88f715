// The peer of the start-up benchmark: a bare Qt Widgets window shown full
// screen the way the shell shows its screen, reporting its first paint the
// same way. To weigh what the shell once paid at start:
//   --share-gl        the application-wide shared OpenGL context
//   --load-webengine  the Qt WebEngine libraries loaded before the window
// And the peer of the idle benchmark:
//   --clock           a label at the top showing the time, set every second
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

#include <dlfcn.h>

namespace {

class Bare final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::black);
        if (!m_reported) {
            m_reported = true;
            std::fprintf(stderr, "first-paint %lld\n",
                         static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        }
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char *argv[])
{
    bool shareGl = false;
    bool clock = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--share-gl") == 0)
            shareGl = true;
        else if (std::strcmp(argv[i], "--clock") == 0)
            clock = true;
        else if (std::strcmp(argv[i], "--load-webengine") == 0)
            dlopen("libQt6WebEngineWidgets.so.6", RTLD_NOW | RTLD_GLOBAL);
    }
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    if (shareGl)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Bare w;
    w.setGeometry(QGuiApplication::primaryScreen()->geometry());
    QLabel time(&w);
    QTimer tick;
    if (clock) {
        time.setGeometry(100, 0, 200, 27);
        time.setStyleSheet(QStringLiteral("color: white"));
        QObject::connect(&tick, &QTimer::timeout, &time, [&time] {
            time.setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
        });
        tick.start(1000);
    }
    w.showFullScreen();
    return QApplication::exec();
}
