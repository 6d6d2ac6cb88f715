// Every input the fuzz targets keep (the seeds and each one that ever
// failed) goes through its reader again, each within a bound far above what
// a reader needs (tens of milliseconds) and far below what a quadratic one
// took on the worst cases (36 s for 200 KB of nested elements): the bound
// catches that kind of fault, it does not measure speed.
#include "readers.h"

#include "testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

class TestCorpus final : public QObject
{
    Q_OBJECT
    static constexpr qint64 kBoundMs = 3000;

private Q_SLOTS:
    void storedInput_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("file");
        const QDir corpus(QStringLiteral(PELORIX_CORPUS_DIR));
        for (const QString &reader : fuzz::readers()) {
            const QDir dir(corpus.filePath(reader));
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                QTest::newRow(qPrintable(reader + QLatin1Char('/') + name))
                        << reader << dir.filePath(name);
        }
    }
    void storedInput()
    {
        QFETCH(QString, reader);
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray input = f.readAll();
        QElapsedTimer took;
        took.start();
        QVERIFY(fuzz::run(reader, input));
        QVERIFY2(took.elapsed() < kBoundMs,
                 qPrintable(QStringLiteral("%1 ms").arg(took.elapsed())));
    }

    void everyReaderHasSeeds()
    {
        for (const QString &reader : fuzz::readers())
            QVERIFY2(!QDir(QStringLiteral(PELORIX_CORPUS_DIR "/") + reader)
                              .entryList(QDir::Files)
                              .isEmpty(),
                     qPrintable(reader));
    }
};

PELORIX_TEST_MAIN(TestCorpus)
#include "tst_corpus.moc"
