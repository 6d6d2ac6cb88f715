#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace host {

class Screen;

// Every screen the system has: the shell on the main one (the system's
// primary), and on each of the others a backdrop that shows what lies at
// the bottom of the shell (the lock cover's picture, or the desktop's
// wallpaper), so that no screen shows a bare background. Screens come and
// go and change their size while the shell runs: a backdrop comes and goes
// with its screen; when the main screen goes, the shell moves to the one
// that is primary now; when it changes its size (a resolution, a turn), the
// shell is laid out again for the new size.
class Displays final : public QObject
{
public:
    Displays(Screen &screen, std::function<QPixmap()> backdrop);
    ~Displays() override;
    Q_DISABLE_COPY_MOVE(Displays)

    // What the backdrops show may have changed: they show it again (at
    // once where it did).
    void refresh();
    // The screens showing a backdrop, and what each shows (for tests).
    int backdrops() const { return int(m_backdrops.size()); }
    QWidget *backdropOn(QScreen *screen) const;
    QScreen *mainScreen() const { return m_main; }

    // The system's screens changed (Qt's signals call these).
    void screenAdded(QScreen *screen);
    void screenRemoved(QScreen *screen);
    void primaryChanged(QScreen *screen);
    void mainResized();

private:
    void moveTo(QScreen *screen);
    void watchMain();

    Screen &m_screen;
    std::function<QPixmap()> m_backdrop;
    QPointer<QScreen> m_main;
    QMetaObject::Connection m_mainWatch;
    std::map<QScreen *, std::unique_ptr<QWidget>> m_backdrops;
    qint64 m_shown = 0; // the cache key of the picture they show
};

} // namespace host
