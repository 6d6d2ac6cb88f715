/*
 * Drives the clock from one single-shot precise timer. Each schedule change re-arms it for the
 * earliest due time, and its timeout runs what is due now.
 */
#include "realclock.h"

namespace host {

RealClock::RealClock()
{
    m_elapsed.start();
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_wake, &QTimer::timeout, [this] { runDue(now(), false); });
}

RealClock::~RealClock() { m_wake.stop(); }

void RealClock::scheduleChanged()
{
    const qint64 due = nextDue(true);
    if (due < 0) {
        m_wake.stop();
        return;
    }
    // A due time already past fires at once.
    m_wake.start(int(std::max<qint64>(due - now(), 0)));
}

} // namespace host
