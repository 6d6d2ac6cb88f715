#include "displays.h"

#include "screen.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace host {

namespace {

// A screen of its own showing a picture that covers it, as the desktop's
// wallpaper covers the main screen. It takes no focus, and a click on it
// does nothing: the shell and its keys stay on the main screen.
class Backdrop final : public QWidget
{
public:
    explicit Backdrop(QScreen *screen)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setWindowTitle(QStringLiteral("Pelorix OS"));
        place(screen);
    }
    void place(QScreen *screen)
    {
        setScreen(screen);
        // Without a window manager showFullScreen() alone leaves 640 x 480;
        // and it would take the activation (the keys) from the shell.
        setGeometry(screen->geometry());
        setWindowState(Qt::WindowFullScreen);
        setVisible(true);
    }
    void setPicture(const QPixmap &picture)
    {
        m_picture = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (m_picture.isNull())
            return;
        // Covering the screen, cut at the middle, as the wallpaper does.
        const QSizeF picture = m_picture.deviceIndependentSize();
        const QSizeF cover = picture.scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRectF at((width() - cover.width()) / 2, (height() - cover.height()) / 2,
                        cover.width(), cover.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(at, m_picture, QRectF(QPointF(0, 0), QSizeF(m_picture.size())));
    }

private:
    QPixmap m_picture;
};

} // namespace

Displays::Displays(Screen &screen, std::function<QPixmap()> backdrop)
    : m_screen(screen)
    , m_backdrop(std::move(backdrop))
{
    m_main = m_screen.screen() ? m_screen.screen() : QGuiApplication::primaryScreen();
    watchMain();
    for (QScreen *s : QGuiApplication::screens()) {
        if (s != m_main)
            screenAdded(s);
    }
    connect(qApp, &QGuiApplication::screenAdded, this, &Displays::screenAdded);
    connect(qApp, &QGuiApplication::screenRemoved, this, &Displays::screenRemoved);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &Displays::primaryChanged);
}

Displays::~Displays() = default;

QWidget *Displays::backdropOn(QScreen *screen) const
{
    const auto it = m_backdrops.find(screen);
    return it == m_backdrops.end() ? nullptr : it->second.get();
}

void Displays::watchMain()
{
    disconnect(m_mainWatch);
    if (m_main)
        m_mainWatch = connect(m_main, &QScreen::geometryChanged, this, &Displays::mainResized);
}

void Displays::screenAdded(QScreen *screen)
{
    if (!screen || screen == m_main || m_backdrops.count(screen))
        return;
    // A Wayland compositor, not the program, decides where a window goes:
    // Qt 6.4 cannot ask for another output, and a backdrop put on the main
    // one could cover the shell. There the other outputs are left to it.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    auto backdrop = std::make_unique<Backdrop>(screen);
    backdrop->setPicture(m_backdrop ? m_backdrop() : QPixmap());
    m_backdrops[screen] = std::move(backdrop);
}

void Displays::screenRemoved(QScreen *screen)
{
    m_backdrops.erase(screen);
    if (screen != m_main)
        return;
    // The shell's own screen went: it goes where the system's primary now is.
    QScreen *next = QGuiApplication::primaryScreen();
    if (next == screen) {
        next = nullptr;
        for (QScreen *s : QGuiApplication::screens()) {
            if (s != screen) {
                next = s;
                break;
            }
        }
    }
    if (next)
        moveTo(next);
}

void Displays::primaryChanged(QScreen *screen)
{
    if (screen && screen != m_main)
        moveTo(screen);
}

void Displays::moveTo(QScreen *screen)
{
    m_backdrops.erase(screen);
    QScreen *old = m_main;
    m_main = screen;
    watchMain();
    // On X the window is put there; a Wayland compositor moves it itself.
    QWindow *window = m_screen.windowHandle();
    if (window && !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        window->setScreen(screen);
    mainResized();
    // The screen it left, if it is still there, shows a backdrop instead.
    if (old && QGuiApplication::screens().contains(old))
        screenAdded(old);
    // Its window was made anew on the other screen: the keys go back to
    // where they were in the window that has them.
    m_screen.activateWindow();
    m_screen.focusInto(m_screen.activeForm());
}

void Displays::mainResized()
{
    if (!m_main)
        return;
    const QRect geometry = m_main->geometry();
    m_screen.resizeTo(geometry.size());
    m_screen.setGeometry(geometry);
    if (m_screen.isVisible())
        m_screen.showFullScreen();
    for (auto &[screen, backdrop] : m_backdrops)
        static_cast<Backdrop *>(backdrop.get())->place(screen);
}

void Displays::refresh()
{
    if (m_backdrops.empty() || !m_backdrop)
        return;
    const QPixmap picture = m_backdrop();
    if (picture.cacheKey() == m_shown)
        return;
    m_shown = picture.cacheKey();
    for (auto &[screen, backdrop] : m_backdrops)
        static_cast<Backdrop *>(backdrop.get())->setPicture(picture);
}

} // namespace host
