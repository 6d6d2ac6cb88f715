// Serves the sample sites on 127.0.0.1 until stopped. Prints the lines of a
// Sites.ini that points at them, or writes them to the file given with
// --sites-ini.
#include "samplesites.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <map>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pelorix OS sample sites"));
    parser.addHelpOption();
    // A port of 0 lets the system pick a free one; the port in use then shows in the printed
    // address.
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("Port to listen on (0: any free one)."),
                      QStringLiteral("port"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("sites-ini"),
                      QStringLiteral("Write the Sites.ini lines to this file."),
                      QStringLiteral("file")});
    // By default the developer site publishes V followed by kPelorixVersion.
    parser.addOption(
            {QStringLiteral("version"), QStringLiteral("Version the developer site publishes."),
             QStringLiteral("version"), QStringLiteral("V") + QLatin1String(kPelorixVersion)});
    parser.addOption({QStringLiteral("slow"),
                      QStringLiteral("A site (daily, picture, developer, anime, weather, search) "
                                     "that answers late; may be given more than once."),
                      QStringLiteral("site")});
    parser.addOption({QStringLiteral("slow-ms"),
                      QStringLiteral("How late a slow site answers, in milliseconds."),
                      QStringLiteral("ms"), QStringLiteral("6000")});
    parser.addOption({QStringLiteral("log"),
                      QStringLiteral("Write each request's path to this file."),
                      QStringLiteral("file")});
    parser.process(app);

    SampleSites sites;
    QFile log(parser.value(QStringLiteral("log")));
    // The log is opened before listening, so a file that cannot be written stops the program
    // before any port is taken. onRequest runs on the server's thread, and it writes and flushes
    // each path as the request arrives.
    if (parser.isSet(QStringLiteral("log"))) {
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) {
            QTextStream(stderr) << "sample-sites: cannot write " << log.fileName() << '\n';
            return 1;
        }
        sites.onRequest = [&log](const QByteArray &path) {
            log.write(path + '\n');
            log.flush();
        };
    }
    // toUInt gives 0 for a value that is not a number, and 0 here means any free port.
    if (!sites.listen(quint16(parser.value(QStringLiteral("port")).toUInt()))) {
        QTextStream(stderr) << "sample-sites: cannot listen on 127.0.0.1\n";
        return 1;
    }
    sites.setDeveloperVersion(parser.value(QStringLiteral("version")));
    const std::map<QString, SampleSites::Site> names
            = {{QStringLiteral("daily"), SampleSites::Site::Daily},
               {QStringLiteral("picture"), SampleSites::Site::Picture},
               {QStringLiteral("developer"), SampleSites::Site::Developer},
               {QStringLiteral("anime"), SampleSites::Site::Anime},
               {QStringLiteral("weather"), SampleSites::Site::Weather},
               {QStringLiteral("search"), SampleSites::Site::Search}};
    // --slow may be given more than once; an unknown name ends the program with status 1, even
    // though the server is already listening.
    for (const QString &name : parser.values(QStringLiteral("slow"))) {
        const auto site = names.find(name);
        if (site == names.end()) {
            QTextStream(stderr) << "sample-sites: no site called " << name << '\n';
            return 1;
        }
        sites.setMode(site->second, SampleSites::Mode::Slow);
    }
    // Every slow site gets the same delay; a slow-ms value that is not a number becomes 0.
    sites.setSlowDelay(std::chrono::milliseconds(parser.value(QStringLiteral("slow-ms")).toInt()));
    // The Sites.ini text is built after listen, so it carries the port that was actually bound.
    const QString ini = sites.sitesIni();
    if (parser.isSet(QStringLiteral("sites-ini"))) {
        QFile file(parser.value(QStringLiteral("sites-ini")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QTextStream(stderr) << "sample-sites: cannot write " << file.fileName() << '\n';
            return 1;
        }
        file.write(ini.toUtf8());
    }
    // app.exec keeps the process running until it is stopped, while the server answers on its own
    // thread.
    QTextStream(stdout) << "sample sites on " << sites.baseUrl() << '\n' << ini << Qt::flush;
    return app.exec();
}
