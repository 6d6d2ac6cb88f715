// The manual clock: tick order, the shortest interval, timers that go away.
#include "host/clock.h"

#include <QTest>

#include <memory>

using namespace std::chrono_literals;

class TestClock final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shortestIntervalIsOneFrame()
    {
        host::ManualClock clock;
        int ticks = 0;
        host::Timer t(clock, 1ms, true, [&] { ++ticks; });
        clock.advance(15);
        QCOMPARE(ticks, 0);
        clock.advance(1);
        QCOMPARE(ticks, 1);
        clock.advance(160);
        QCOMPARE(ticks, 11);
    }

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
        clock.advance(800);
        QCOMPARE(times, QList<qint64>({250, 500, 700, 750}));
    }

    void timerDestroyedByItsOwnTick()
    {
        host::ManualClock clock;
        auto owned = std::make_unique<host::Timer>(clock, 16ms, true);
        int ticks = 0;
        owned->setHandler([&] {
            ++ticks;
            owned.reset();
        });
        host::Timer other(clock, 16ms, true, [&] { ++ticks; });
        clock.advance(100);
        QCOMPARE(ticks, 1 + 6);
        QCOMPARE(clock.enabledTimerCount(), 1);
    }

    void enablingInsideATickWaitsAFullInterval()
    {
        host::ManualClock clock;
        int late = 0;
        host::Timer second(clock, 100ms, false, [&] { ++late; });
        host::Timer first(clock, 16ms, true, [&] { second.setEnabled(true); });
        clock.advance(115);
        QCOMPARE(late, 0);
        clock.advance(1);
        QCOMPARE(late, 1);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
