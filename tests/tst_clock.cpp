// The manual clock: tick order, the shortest interval, timers that go away;
// what the real clock sleeps through.
#include "host/clock.h"

#include <QTest>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

// Each slot drives a ManualClock by hand with advance(milliseconds) and records when Timer
// handlers run; the last slot instead subclasses Clock to read nextDue directly, with time frozen
// at zero.
class TestClock final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shortestIntervalIsOneFrame()
    {
        host::ManualClock clock;
        int ticks = 0;
        // The 1 ms interval is raised to 16 ms: nothing runs in the first 15 ms, the first tick
        // lands at 16, and after 160 more ms (176 in all) there have been 176 / 16 = 11 ticks.
        host::Timer t(clock, 1ms, true, [&] { ++ticks; });
        clock.advance(15);
        QCOMPARE(ticks, 0);
        clock.advance(1);
        QCOMPARE(ticks, 1);
        clock.advance(160);
        QCOMPARE(ticks, 11);
    }

    // Two timers due at the same moment run in the order they were enabled, not the order they
    // were constructed: b is built first but a is enabled first, so each 16 ms step runs a then b.
    void tiesRunInEnablingOrder()
    {
        host::ManualClock clock;
        QStringList order;
        host::Timer b(clock, 16ms, false, [&] { order << QStringLiteral("b"); });
        host::Timer a(clock, 16ms, false, [&] { order << QStringLiteral("a"); });
        a.setEnabled(true);
        b.setEnabled(true);
        clock.advance(32);
        QCOMPARE(order, QStringList({"a", "b", "a", "b"}));
    }

    void dueTicksRunInTimeOrder()
    {
        host::ManualClock clock;
        QList<qint64> times;
        host::Timer slow(clock, 700ms, true, [&] { times << clock.now(); });
        host::Timer fast(clock, 250ms, true, [&] { times << clock.now(); });
        // Ticks due within one advance run by due time across timers: fast (250 ms) at 250 and
        // 500, then slow (700 ms) at 700, then fast again at 750, though slow was constructed
        // first.
        clock.advance(800);
        QCOMPARE(times, QList<qint64>({250, 500, 700, 750}));
    }

    void timerDestroyedByItsOwnTick()
    {
        host::ManualClock clock;
        // The handler is set after construction because it must capture the unique_ptr that owns
        // the timer.
        auto owned = std::make_unique<host::Timer>(clock, 16ms, true);
        int ticks = 0;
        owned->setHandler([&] {
            ++ticks;
            // Destroying the running timer from inside its own handler must not break the rest of
            // the advance: owned ticks once at 16, while other goes on ticking at 16, 32 … 96, six
            // times in 100 ms.
            owned.reset();
        });
        host::Timer other(clock, 16ms, true, [&] { ++ticks; });
        clock.advance(100);
        QCOMPARE(ticks, 1 + 6);
        // The destroyed timer no longer counts as enabled, so only other remains.
        QCOMPARE(clock.enabledTimerCount(), 1);
    }

    void enablingInsideATickWaitsAFullInterval()
    {
        host::ManualClock clock;
        int late = 0;
        host::Timer second(clock, 100ms, false, [&] { ++late; });
        // first ticks at 16 and enables second, so second is first due at 16 + 100 = 116. first
        // keeps calling setEnabled(true) at 32, 48 … 112, and these calls do not restart second's
        // interval, or it would not be due at 116.
        host::Timer first(clock, 16ms, true, [&] { second.setEnabled(true); });
        clock.advance(115);
        QCOMPARE(late, 0);
        clock.advance(1);
        QCOMPARE(late, 1);
    }

    // A poller told that what it waits for has arrived ticks in the same
    // step and then keeps its interval from there; a disabled one stays off.
    void dueNowBringsTheTickForward()
    {
        host::ManualClock clock;
        QList<qint64> ticks;
        host::Timer poll(clock, 1ms, true, [&] { ticks << clock.now(); });
        host::Timer off(clock, 1ms, false, [&] { ticks << -1; });
        // poll (raised to 16 ms) ticks at 16. dueNow at 20 makes advance(0) run it at 20, and its
        // next tick is 16 ms from there, at 36 rather than 32; off is disabled, so its dueNow adds
        // nothing.
        clock.advance(20);
        poll.dueNow();
        off.dueNow();
        clock.advance(0);
        clock.advance(16);
        QCOMPARE(ticks, QList<qint64>({16, 20, 36}));
    }

    // The real clock sleeps until the next timer whose tick would change
    // something. Asking a polling timer costs a file's stamp, so it is asked
    // only where its answer could wake the clock sooner.
    void sleepsThroughIdlePollers_data()
    {
        QTest::addColumn<QList<int>>("intervals");
        // Each row enables every timer at time 0 with its interval; a poller is a timer given
        // setIdleWhen, and asked counts how many times any poller's predicate was called while the
        // clock chose its wake time.
        QTest::addColumn<QList<int>>("idle"); // -1 never asked, 0 busy, 1 idle
        QTest::addColumn<qint64>("wakeAt");
        QTest::addColumn<int>("asked");
        QTest::newRow("a poller due with the second is not asked")
                << QList<int>{1000, 1000} << QList<int>{-1, 1} << qint64(1000) << 0;
        QTest::newRow("a poller due after the second is not asked")
                << QList<int>{1000, 3000} << QList<int>{-1, 0} << qint64(1000) << 0;
        // A busy poller due before the plain timer sets the wake time to 500, which costs one
        // question.
        QTest::newRow("an earlier busy poller wakes it sooner")
                << QList<int>{1000, 500} << QList<int>{-1, 0} << qint64(500) << 1;
        QTest::newRow("an earlier idle poller is slept through")
                << QList<int>{1000, 500} << QList<int>{-1, 1} << qint64(1000) << 1;
        // When every due timer is an idle poller, wakeAt reports -1: nothing to wake for, and both
        // were asked.
        QTest::newRow("only idle pollers: nothing to wake for")
                << QList<int>{500, 700} << QList<int>{1, 1} << qint64(-1) << 2;
        QTest::newRow("only pollers, the later one busy")
                << QList<int>{500, 700} << QList<int>{1, 0} << qint64(700) << 2;
    }
    void sleepsThroughIdlePollers()
    {
        QFETCH(QList<int>, intervals);
        QFETCH(QList<int>, idle);
        QFETCH(qint64, wakeAt);
        QFETCH(int, asked);
        // The real clock's choice, without its Qt timer.
        class SleepingClock final : public host::Clock
        {
        public:
            qint64 now() const override { return 0; }
            // Exposes the clock's own choice; with now() fixed at 0, the result is an absolute due
            // time in milliseconds.
            qint64 wakeAt() const { return nextDue(true); }
        } clock;
        int questions = 0;
        std::vector<std::unique_ptr<host::Timer>> timers;
        for (qsizetype i = 0; i < intervals.size(); ++i) {
            timers.push_back(std::make_unique<host::Timer>(
                    clock, std::chrono::milliseconds(intervals[i]), true));
            if (idle[i] >= 0) {
                // isIdle is fixed per timer at capture, while questions is shared by reference, so
                // the count covers every poller.
                timers.back()->setIdleWhen([&questions, isIdle = idle[i] == 1] {
                    ++questions;
                    return isIdle;
                });
            }
        }
        QCOMPARE(clock.wakeAt(), wakeAt);
        QCOMPARE(questions, asked);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
