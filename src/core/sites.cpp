/*
 * Builds the addresses of the sites the system reads: the public defaults, optionally overridden
 * line by line from key=address text, which fromFile reads from an ini file capped at
 * kMaxFileBytes. Every path starts from publicSites, so a missing file, an unknown key or an
 * absent line leaves the default in place.
 */
#include "sites.h"

#include "host/localfile.h"

#include <QFile>

#include <memory>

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

SiteAddresses SiteAddresses::fromText(const QByteArray &text)
{
    SiteAddresses s = publicSites();
    for (const QByteArray &raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')) || eq <= 0)
            continue;
        // Keys match case-insensitively, so "DailyBase = x" sets dailyBase. Only the first '='
        // splits the line, so a value may itself hold '=', as the search prefix does.
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        // An empty value keeps the default rather than blanking the address.
        if (value.isEmpty())
            continue;
        // Unknown keys are ignored, and for a repeated key the last line wins.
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

SiteAddresses SiteAddresses::fromFile(const QString &sitesIni)
{
    // Only a regular file, never waited on.
    const std::unique_ptr<QFile> file = host::openLocal(QFile::encodeName(sitesIni));
    // openLocal gives null when the file cannot be opened; the public sites are used then.
    if (!file)
        return publicSites();
    // A handful of short lines; whatever lies past the first 64 KB is not an
    // address list and is not read.
    return fromText(file->read(kMaxFileBytes));
}
