// The peer of the start-up benchmark: a bare Qt Widgets window shown full
// screen the way the shell shows its screen, reporting its first paint the
// same way.
#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cstdio>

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
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    Bare w;
    w.setGeometry(QGuiApplication::primaryScreen()->geometry());
    w.showFullScreen();
    return QApplication::exec();
}
