#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <vector>

namespace host {

class Timer;

// Drives every Timer of the program. The shortest interval is one display
// frame: an interval below it (the "as often as possible" 1 ms of the window
// designs) runs once per frame. Due ticks run in time order, ties in the order
// the timers were enabled; a tick runs to its end before the next one.
class Clock
{
public:
    static constexpr std::chrono::milliseconds kShortestInterval{16};

    Clock() = default;
    virtual ~Clock();
    Q_DISABLE_COPY_MOVE(Clock)

    // Milliseconds since the clock started.
    virtual qint64 now() const = 0;

    int enabledTimerCount() const;
    // Something a sleeping timer waits for has changed (a watched file):
    // work out the next wake-up again.
    void wake() { timerChanged(); }

protected:
    // Runs every tick due at or before upTo. With advanceTime the clock's time
    // follows each tick (the manual clock); otherwise it is read from now().
    void runDue(qint64 upTo, bool advanceTime);
    // Earliest due time of an enabled timer, or -1. With skipIdle, timers
    // whose tick would change nothing right now are left out.
    qint64 nextDue(bool skipIdle = false) const;
    virtual void scheduleChanged() { }
    virtual void setTickTime(qint64) { }

private:
    friend class Timer;
    void attach(Timer *timer);
    void detach(Timer *timer);
    void timerChanged()
    {
        if (!m_running)
            scheduleChanged();
    }

    std::vector<Timer *> m_timers;
    quint64 m_nextOrder = 0;
    bool m_running = false;
};

class Timer final
{
public:
    using Handler = std::function<void()>;

    Timer(Clock &clock, std::chrono::milliseconds interval, bool enabled, Handler onTick = {});
    ~Timer();
    Q_DISABLE_COPY_MOVE(Timer)

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    std::chrono::milliseconds interval() const { return m_interval; }
    // Changing the interval of an enabled timer restarts its countdown.
    void setInterval(std::chrono::milliseconds interval);
    // What a polling timer waits for has arrived: its next tick is due now
    // rather than at the end of its interval. Nothing for a disabled one.
    void dueNow();
    void setHandler(Handler onTick) { m_onTick = std::move(onTick); }
    // A polling service whose tick would find nothing to do says so here;
    // the real clock then sleeps through it until Clock::wake(). Its ticks
    // still run whenever the clock is awake anyway, so nothing is lost.
    void setIdleWhen(std::function<bool()> idle) { m_idle = std::move(idle); }

    // The interval the clock actually uses.
    qint64 effectiveInterval() const;

private:
    friend class Clock;
    Clock &m_clock;
    std::chrono::milliseconds m_interval;
    bool m_enabled = false;
    qint64 m_due = 0;
    quint64 m_order = 0;
    Handler m_onTick;
    std::function<bool()> m_idle;
};

// Test clock: time moves only when advance() is called.
class ManualClock final : public Clock
{
public:
    ManualClock() = default;
    qint64 now() const override { return m_now; }
    // Runs every tick due within the next ms milliseconds, in order.
    void advance(qint64 ms);
    void advance(std::chrono::milliseconds ms) { advance(qint64(ms.count())); }

protected:
    void setTickTime(qint64 t) override { m_now = t; }

private:
    qint64 m_now = 0;
};

} // namespace host
