// Text cutting and the rounding rules the system relies on.
#include "host/textcut.h"
#include "host/units.h"

#include <QTest>

// The positions passed to and returned by host::text::find and sub are 1-based, and find returns 0
// when nothing is found.
class TestText final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // In "a|b|c" a search from 1 finds the bar at 2, while a search from 3 passes it and finds the
    // one at 4. A start below one behaves like one, so "a" is still found at 1 from -5, and a
    // start past the end gives 0.
    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        QTest::newRow("first occurrence") << "a|b|c"
                                          << "|" << 1 << 2;
        QTest::newRow("from a later start") << "a|b|c"
                                            << "|" << 3 << 4;
        QTest::newRow("absent") << "abc"
                                << "x" << 1 << 0;
        QTest::newRow("start below one") << "abc"
                                         << "a" << -5 << 1;
        QTest::newRow("start past end") << "abc"
                                        << "a" << 9 << 0;
        // Positions count UTF-16 code units: the five characters before "V" each take one unit, so
        // "V" is at 6.
        QTest::newRow("chinese counts code units") << "当前版本：V3"
                                                   << "V" << 1 << 6;
        QTest::newRow("empty text") << ""
                                    << "a" << 1 << 0;
    }
    void find()
    {
        QFETCH(QString, text);
        QFETCH(QString, marker);
        QFETCH(int, start);
        QFETCH(int, expected);
        QCOMPARE(host::text::find(text, marker, start), expected);
    }

    // sub("abcdef", 2, 3) gives "bcd"; a length past the end, or a negative one, takes the rest of
    // the text, and a start past the end gives an empty result.
    void sub_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::newRow("middle") << "abcdef" << 2 << 3 << "bcd";
        QTest::newRow("length past end") << "abcdef" << 5 << 80 << "ef";
        QTest::newRow("start past end") << "abc" << 4 << 2 << "";
        QTest::newRow("zero length") << "abc" << 1 << 0 << "";
        QTest::newRow("negative length means rest") << "abcdef" << 3 << -1 << "cdef";
        // A start below one still counts the positions that do not exist: from -1 the length 4
        // covers -1, 0, 1 and 2, of which only 1 and 2 exist, giving "ab", and start 0 with length
        // 2 gives "a".
        QTest::newRow("start below one loses missing positions") << "abcdef" << -1 << 4 << "ab";
        QTest::newRow("start zero") << "abcdef" << 0 << 2 << "a";
        // Start 2 with length 2147483647 must not overflow when the end is worked out, and the
        // result is simply "bc".
        QTest::newRow("huge length") << "abc" << 2 << 2147483647 << "bc";
    }
    void sub()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, expected);
        QCOMPARE(host::text::sub(text, start, length), expected);
    }

    // Both conversions round halves to even (2.5 to 2, 3.5 to 4, -2.5 to -2), clamp to their
    // type's range rather than wrapping, and map NaN to 0. So 40000 clamps to 32767 for int16 but
    // stays 40000 for int32, and 1e12 clamps to 2147483647.
    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("int16");
        QTest::addColumn<qint64>("int32");
        QTest::newRow("half down to even") << 2.5 << 2 << qint64(2);
        QTest::newRow("half up to even") << 3.5 << 4 << qint64(4);
        QTest::newRow("negative half") << -2.5 << -2 << qint64(-2);
        QTest::newRow("int16 clamps high") << 40000.0 << 32767 << qint64(40000);
        QTest::newRow("int16 clamps low") << -40000.0 << -32768 << qint64(-40000);
        QTest::newRow("int32 clamps") << 1e12 << 32767 << qint64(2147483647);
        QTest::newRow("nan is zero") << qQNaN() << 0 << qint64(0);
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, int16);
        QFETCH(qint64, int32);
        QCOMPARE(int(host::toInt16(value)), int16);
        QCOMPARE(qint64(host::toInt32(value)), int32);
    }
};

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
