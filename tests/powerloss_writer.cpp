// Writes every configuration file over and over until it is killed, as the
// running system would, for the power-loss test. Round i writes i into each
// file in a shape the test can check whole: pelorix-powerloss-writer FOLDER
#include "core/configstore.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    QTextStream out(stdout);
    for (qint32 i = 1;; ++i) {
        const QString n = QString::number(i);
        bool ok = config::writeLine(folder + config::files::lock(), n)
                && config::writeLine(folder + config::files::update(), n)
                && config::writeLine(folder + config::files::desktopWallpaper(), n)
                && config::writeKey(folder + config::files::key(), i)
                && config::writeLine(folder + config::files::icon(QStringLiteral("Bilibili.ini")),
                                     config::formatIconPosition(i, i))
                // A larger file: a kill is likelier to fall inside its write.
                && config::writeLine(folder + config::files::serverInformation(),
                                     QString(n + QLatin1Char(';')).repeated(20000) + n);
        if (!ok)
            return 1;
        out << i << Qt::endl;
    }
}
