// Every input the fuzz targets keep (the seeds and each one that ever
// failed) goes through its reader again.
#include "readers.h"

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestCorpus final : public QObject
{
    Q_OBJECT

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
        QVERIFY(fuzz::run(reader, f.readAll()));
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
