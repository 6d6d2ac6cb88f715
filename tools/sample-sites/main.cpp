// Serves the sample sites on 127.0.0.1 until stopped. Prints the lines of a
// Sites.ini that points at them, or writes them to the file given with
// --sites-ini.
#include "samplesites.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pelorix OS sample sites"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("Port to listen on (0: any free one)."),
                      QStringLiteral("port"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("sites-ini"),
                      QStringLiteral("Write the Sites.ini lines to this file."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("version"),
                      QStringLiteral("Version the developer site publishes."),
                      QStringLiteral("version"), QStringLiteral("V3.0.0")});
    parser.process(app);

    SampleSites sites;
    if (!sites.listen(quint16(parser.value(QStringLiteral("port")).toUInt()))) {
        QTextStream(stderr) << "sample-sites: cannot listen on 127.0.0.1\n";
        return 1;
    }
    sites.setDeveloperVersion(parser.value(QStringLiteral("version")));
    const QString ini = sites.sitesIni();
    if (parser.isSet(QStringLiteral("sites-ini"))) {
        QFile file(parser.value(QStringLiteral("sites-ini")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QTextStream(stderr) << "sample-sites: cannot write " << file.fileName() << '\n';
            return 1;
        }
        file.write(ini.toUtf8());
    }
    QTextStream(stdout) << "sample sites on " << sites.baseUrl() << '\n' << ini << Qt::flush;
    return app.exec();
}
