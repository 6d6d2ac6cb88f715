#include "sites.h"

#include <QFile>

SiteAddresses SiteAddresses::publicSites()
{
    SiteAddresses s;
    s.daily = QStringLiteral("https://bing.ioliu.cn/");
    s.dailyBase = QStringLiteral("http://cn.bing.com/");
    s.developer = QStringLiteral("https://pelorix.github.io/");
    s.anime = QStringLiteral("http://bangumi.bilibili.com");
    s.animeWeb = QStringLiteral("https://www.bilibili.com");
    s.weather = QStringLiteral("https://www.tianqi.com/guangzhou/");
    s.search = QStringLiteral("https://www.baidu.com/baidu?tn=monline_3_dg&ie=utf-8&wd=");
    return s;
}

SiteAddresses SiteAddresses::fromFile(const QString &sitesIni)
{
    SiteAddresses s = publicSites();
    QFile file(sitesIni);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return s;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(8192)).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')) || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (value.isEmpty())
            continue;
        if (key == QLatin1String("daily"))
            s.daily = value;
        else if (key == QLatin1String("dailybase"))
            s.dailyBase = value;
        else if (key == QLatin1String("developer"))
            s.developer = value;
        else if (key == QLatin1String("anime"))
            s.anime = value;
        else if (key == QLatin1String("animeweb"))
            s.animeWeb = value;
        else if (key == QLatin1String("weather"))
            s.weather = value;
        else if (key == QLatin1String("search"))
            s.search = value;
    }
    return s;
}
