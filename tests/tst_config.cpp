// The configuration files, byte for byte, including the bad inputs a reader
// must survive.
#include "core/configstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestConfig final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }
    void put(const QString &name, const QByteArray &bytes)
    {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray get(const QString &name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private Q_SLOTS:
    void writeLineIsTextAndCrLf()
    {
        put(QStringLiteral("w.ini"), "a much longer old content\r\nsecond line\r\n");
        QVERIFY(config::writeLine(file(QStringLiteral("w.ini")), QStringLiteral("2")));
        QCOMPARE(get(QStringLiteral("w.ini")), QByteArray("2\r\n"));
    }

    void writeLineIntoMissingFolderFailsCleanly()
    {
        QVERIFY(!config::writeLine(file(QStringLiteral("nope/w.ini")), QStringLiteral("1")));
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("expected"); // -999 for "another value"
        QTest::newRow("zero") << QByteArray("0\r\n") << 0;
        QTest::newRow("two without line end") << QByteArray("2") << 2;
        QTest::newRow("leading blanks") << QByteArray("   1\r\n") << 1;
        QTest::newRow("first field before a comma") << QByteArray("1,7\r\n") << 1;
        QTest::newRow("only the first line") << QByteArray("1\r\n0\r\n") << 1;
        QTest::newRow("negative") << QByteArray("-3\r\n") << -3;
        QTest::newRow("fraction rounds half to even") << QByteArray("2.5\r\n") << 2;
        QTest::newRow("empty file") << QByteArray() << -999;
        QTest::newRow("text") << QByteArray("abc\r\n") << -999;
        QTest::newRow("binary junk") << QByteArray("\xff\xfe\x00\x01", 4) << -999;
        QTest::newRow("huge clamps") << QByteArray("99999999999\r\n") << 2147483647;
    }
    void leadingNumber()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, expected);
        put(QStringLiteral("n.ini"), content);
        QCOMPARE(config::readLeadingNumber(file(QStringLiteral("n.ini"))).value_or(-999), expected);
    }

    void missingFileIsAnotherValue()
    {
        QVERIFY(!config::readLeadingNumber(file(QStringLiteral("absent.ini"))).has_value());
    }

    void key_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("expected");
        QTest::newRow("no password") << QByteArray("\x7b\x00\x00\x00", 4) << 123;
        QTest::newRow("six digits") << QByteArray("\x40\xe2\x01\x00", 4) << 123456;
        QTest::newRow("negative") << QByteArray("\xff\xff\xff\xff", 4) << -1;
        QTest::newRow("extra bytes ignored") << QByteArray("\x40\xe2\x01\x00zz", 6) << 123456;
        QTest::newRow("empty reads as no password") << QByteArray() << 123;
        QTest::newRow("short reads as no password") << QByteArray("\x40\xe2", 2) << 123;
    }
    void key()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, expected);
        put(QStringLiteral("key.ini"), content);
        QCOMPARE(config::readKey(file(QStringLiteral("key.ini"))), expected);
    }

    void writeKeyKeepsTailAndIsPrivate()
    {
        put(QStringLiteral("k2.ini"), QByteArray("\x01\x02\x03\x04tail", 8));
        QVERIFY(config::writeKey(file(QStringLiteral("k2.ini")), 123));
        QCOMPARE(get(QStringLiteral("k2.ini")), QByteArray("\x7b\x00\x00\x00tail", 8));
        const auto perms = QFile::permissions(file(QStringLiteral("k2.ini")));
        QVERIFY(perms & QFileDevice::ReadOwner);
        QVERIFY(!(perms
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                     | QFileDevice::WriteOther)));
        QVERIFY(config::writeKey(file(QStringLiteral("k3.ini")), 12345));
        QCOMPARE(get(QStringLiteral("k3.ini")), QByteArray("\x39\x30\x00\x00", 4));
    }

    void touchKeyCreatesOnlyInAnExistingFolder()
    {
        QVERIFY(config::touchKey(file(QStringLiteral("fresh.ini"))));
        QCOMPARE(get(QStringLiteral("fresh.ini")), QByteArray());
        QVERIFY(!config::touchKey(file(QStringLiteral("missing/key.ini"))));
    }

    void iconPositionWrittenExactly()
    {
        QVERIFY(config::writeLine(file(QStringLiteral("OSweather.ini")),
                                  config::formatIconPosition(4200, 6720)));
        QCOMPARE(get(QStringLiteral("OSweather.ini")), QByteArray("currX:4200| currY:6720\\\r\n"));
        QCOMPARE(config::formatIconPosition(-135, 0), QStringLiteral("currX:-135| currY:0\\"));
    }

    void iconPosition_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QPointF>("pos");
        QTest::newRow("design place") << "currX:1320| currY:2760\\" << true << QPointF(1320, 2760);
        QTest::newRow("negative left") << "currX:-135| currY:0\\" << true << QPointF(-135, 0);
        QTest::newRow("no blank before currY") << "currX:10|currY:20\\" << true << QPointF(10, 20);
        QTest::newRow("missing currX") << "X:1320| currY:2760\\" << false << QPointF();
        QTest::newRow("missing bar") << "currX:1320 currY:2760\\" << false << QPointF();
        QTest::newRow("missing currY") << "currX:1320| Y:2760\\" << false << QPointF();
        QTest::newRow("missing backslash") << "currX:1320| currY:2760" << false << QPointF();
        QTest::newRow("not numbers") << "currX:ab| currY:cd\\" << false << QPointF();
        QTest::newRow("empty") << "" << false << QPointF();
        QTest::newRow("tags out of order") << "\\currY:1|currX:2" << false << QPointF();
    }
    void iconPosition()
    {
        QFETCH(QString, line);
        QFETCH(bool, valid);
        QFETCH(QPointF, pos);
        const auto parsed = config::parseIconPosition(line);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, pos);
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
