// Power loss: a process writing every configuration file is killed at random
// moments; afterwards each file holds one whole round's content, never a
// mix, a part or nothing, and the next start clears what the writes left.
#include "core/configstore.h"

#include "testmain.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>

namespace {

constexpr int kKills = 1000;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPowerLoss final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFileStaysWhole()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QDir().mkpath(folder + QStringLiteral("配置文件/Application"));
        // Round 0, as an earlier run left it.
        const QStringList numbers = {config::files::lock(), config::files::update(),
                                     config::files::desktopWallpaper()};
        for (const QString &f : numbers)
            QVERIFY(config::writeLine(folder + f, QStringLiteral("0")));
        QVERIFY(config::writeKey(folder + config::files::key(), 0));
        const QString icon = config::files::icon(QStringLiteral("Bilibili.ini"));
        QVERIFY(config::writeLine(folder + icon, config::formatIconPosition(0, 0)));
        const QString server = config::files::serverInformation();
        QVERIFY(config::writeLine(folder + server, QStringLiteral("0;").repeated(20000) + "0"));

        const QRegularExpression number(QStringLiteral("^(\\d+)\\r\\n$"));
        const QRegularExpression position(
                QStringLiteral("^currX:(\\d+)\\| currY:(\\d+)\\\\\\r\\n$"));
        // How long the writer takes to start and finish its first round on
        // this build (a sanitizer build starts several times slower); kills
        // land anywhere in about its first two rounds.
        QElapsedTimer started;
        started.start();
        {
            QProcess writer;
            writer.start(QStringLiteral(PELORIX_POWERLOSS_WRITER), {dir.path()});
            QVERIFY(writer.waitForReadyRead(30000));
            writer.kill();
            QVERIFY(writer.waitForFinished());
        }
        const int window = int(std::max<qint64>(2000, started.nsecsElapsed() / 1000 * 2));
        QRandomGenerator random(20261212);
        int rounds = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            QProcess writer;
            writer.start(QStringLiteral(PELORIX_POWERLOSS_WRITER), {dir.path()});
            QVERIFY(writer.waitForStarted());
            // Somewhere in its first rounds, at a moment no write expects.
            QThread::usleep(random.bounded(window));
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());
            rounds += writer.readAllStandardOutput().count('\n');

            for (const QString &f : numbers)
                QVERIFY2(number.match(QString::fromLatin1(readAll(folder + f))).hasMatch(),
                         qPrintable(f));
            const QByteArray key = readAll(folder + config::files::key());
            QCOMPARE(key.size(), 4);
            const auto at = position.match(QString::fromLatin1(readAll(folder + icon)));
            QVERIFY(at.hasMatch());
            QCOMPARE(at.captured(1), at.captured(2));
            const QString page = QString::fromLatin1(readAll(folder + server));
            QVERIFY(page.endsWith(QStringLiteral("\r\n")));
            const QString last = page.section(QLatin1Char(';'), -1).chopped(2);
            QCOMPARE(page,
                     QString(last + QLatin1Char(';')).repeated(20000) + last
                             + QStringLiteral("\r\n"));
        }
        QVERIFY2(rounds > 0, "the writer never finished a round before its kill");
        qInfo("%d kills, %d whole rounds written between them", kKills, rounds);

        // The next start clears whatever the interrupted writes left.
        config::removeStrayTemporaries(dir.path());
        QStringList files;
        for (QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << QDir(dir.path()).relativeFilePath(it.next());
        files.sort();
        QStringList expected = numbers + QStringList{config::files::key(), icon, server};
        expected.sort();
        QCOMPARE(files, expected);
    }
};

PELORIX_TEST_MAIN(TestPowerLoss)
#include "tst_powerloss.moc"
