#pragma once

#include <QByteArray>
#include <QString>

// Addresses of the web sites the system reads. Without 配置文件/Sites.ini the
// public sites are used; the file (one key=address a line) overrides any of
// them, which is how a run or a test points the system at the sample sites.
struct SiteAddresses
{
    QString daily; // daily-picture front page
    QString dailyBase; // picture source named in the wallpaper information
    QString developer; // developer front page: "|" then the newest version
    QString anime; // anime timeline service, without the path
    QString animeWeb; // where the series pages live ("/anime/" and the id follow)
    QString weather; // weather page for Guangzhou
    QString search; // search engine query prefix

    static constexpr qint64 kMaxFileBytes = 64 * 1024;

    static SiteAddresses publicSites();
    // Public sites overridden by the key=address lines of the text.
    static SiteAddresses fromText(const QByteArray &text);
    // Public sites overridden by the keys of the file, when it exists.
    static SiteAddresses fromFile(const QString &sitesIni);
};
