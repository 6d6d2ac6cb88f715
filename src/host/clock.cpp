#include "clock.h"

#include <algorithm>

namespace host {

Clock::~Clock()
{
    // Timers outliving their clock must not call back into it.
    for (Timer *t : m_timers)
        t->m_enabled = false;
}

int Clock::enabledTimerCount() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(),
                             [](const Timer *t) { return t->m_enabled; }));
}

void Clock::attach(Timer *timer) { m_timers.push_back(timer); }

void Clock::detach(Timer *timer)
{
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), timer), m_timers.end());
    timerChanged();
}

qint64 Clock::nextDue(bool skipIdle) const
{
    qint64 best = -1;
    for (const Timer *t : m_timers) {
        if (t->m_enabled && !(skipIdle && t->m_idle) && (best < 0 || t->m_due < best))
            best = t->m_due;
    }
    if (!skipIdle)
        return best;
    // Asking whether a timer is idle can cost (a file's stamp is read), and
    // the answer only matters for one due before every timer that wakes
    // anyway (the clock's own second).
    for (const Timer *t : m_timers) {
        if (t->m_enabled && t->m_idle && (best < 0 || t->m_due < best) && !t->m_idle())
            best = t->m_due;
    }
    return best;
}

void Clock::runDue(qint64 upTo, bool advanceTime)
{
    const bool wasRunning = m_running;
    m_running = true;
    for (;;) {
        Timer *next = nullptr;
        for (Timer *t : m_timers) {
            if (!t->m_enabled || t->m_due > upTo)
                continue;
            if (!next || t->m_due < next->m_due
                || (t->m_due == next->m_due && t->m_order < next->m_order))
                next = t;
        }
        if (!next)
            break;
        if (advanceTime)
            setTickTime(next->m_due);
        next->m_due = now() + next->effectiveInterval();
        // The handler may unload the form that owns this timer, destroying
        // it; keep our own copy of the callable for the duration of the call.
        const Timer::Handler handler = next->m_onTick;
        if (handler)
            handler();
    }
    m_running = wasRunning;
    if (!m_running)
        scheduleChanged();
}

Timer::Timer(Clock &clock, std::chrono::milliseconds interval, bool enabled, Handler onTick)
    : m_clock(clock)
    , m_interval(interval)
    , m_onTick(std::move(onTick))
{
    m_clock.attach(this);
    setEnabled(enabled);
}

Timer::~Timer()
{
    m_enabled = false;
    m_clock.detach(this);
}

qint64 Timer::effectiveInterval() const
{
    return std::max<qint64>(m_interval.count(), Clock::kShortestInterval.count());
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        m_due = m_clock.now() + effectiveInterval();
        m_order = m_clock.m_nextOrder++;
    }
    m_clock.timerChanged();
}

void Timer::setInterval(std::chrono::milliseconds interval)
{
    m_interval = interval;
    if (m_enabled) {
        m_due = m_clock.now() + effectiveInterval();
        m_clock.timerChanged();
    }
}

void Timer::dueNow()
{
    if (!m_enabled)
        return;
    m_due = std::min(m_due, m_clock.now());
    m_clock.timerChanged();
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_now + std::max<qint64>(ms, 0);
    runDue(target, true);
    m_now = target;
}

} // namespace host
