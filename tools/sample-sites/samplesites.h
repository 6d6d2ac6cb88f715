#pragma once

#include "core/version.h"

#include <QDate>
#include <QHostAddress>
#include <QMutex>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

class QThread;
class QTcpServer;

// Stand-ins for the web sites the system reads, on one loopback port with a
// path prefix each: the daily-picture site and its picture, the developer
// site, the anime timeline service and the weather site. Dates follow today.
// Tests can make any site unreachable, slow, empty or malformed. The server
// runs on a thread of its own, so blocking transfers of the caller's thread
// still get their answers.
class SampleSites final
{
public:
    enum class Site { Daily, Picture, Developer, Anime, Weather, Search };
    // How a site answers: as it should; not at all; late; an empty 200; junk;
    // 404; 500; a redirect to itself; a body of 50 MB (100 MB for a
    // picture); bytes that are not UTF-8 under a UTF-8 header; its page in
    // GBK, declared so; a server that takes the request and never answers;
    // the answer one byte a second.
    enum class Mode {
        Normal,
        Unreachable,
        Slow,
        Empty,
        Malformed,
        NotFound,
        ServerError,
        RedirectLoop,
        Huge,
        InvalidUtf8,
        Gbk,
        Silent,
        Trickle
    };

    SampleSites();
    ~SampleSites();
    Q_DISABLE_COPY_MOVE(SampleSites)

    // Listens on 127.0.0.1; port 0 takes a free one.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    QString baseUrl() const;
    QString url(Site site) const;
    // The lines of a Sites.ini pointing at this server.
    QString sitesIni() const;

    void setMode(Site site, Mode mode);
    void setSlowDelay(std::chrono::milliseconds delay);
    // The day the pages call today (default: the real today).
    void setToday(const QDate &today);
    // The date the daily-picture page shows (default: today).
    void setDailyDate(const QDate &date);
    // Replaces the daily-picture page by this HTML.
    void setDailyPage(const QString &html);
    // Replaces the anime timeline by these bytes.
    void setAnimeTimeline(const QByteArray &json);
    void setDeveloperVersion(const QString &version);
    int requestCount(Site site) const;
    // Told of every request's path, on the server's thread; set before
    // listen().
    std::function<void(const QByteArray &path)> onRequest;

    // The pages as served, also for tests that feed readers directly.
    static QString dailyPage(const QString &pictureUrl, const QDate &date);
    static QString developerPage(const QString &version);
    static QByteArray animeTimeline(const QDate &today, const QString &animeBase);
    static QString weatherPage();
    static QString searchPage(const QString &words);
    static QByteArray dailyPictureJpeg(const QDate &date);
    static constexpr auto kDescription = u"冬日清晨的西湖断桥";

    struct Response
    {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        bool drop = false; // close without answering
        bool silent = false; // keep the connection, never answer
        bool trickle = false; // one byte a second
        QByteArray location; // a redirect's target
        int delayMs = 0;
    };
    Response respond(const QByteArray &path);

private:
    Site siteOf(const QByteArray &path) const;

    mutable QMutex m_mutex;
    std::unique_ptr<QThread> m_thread;
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    std::map<Site, Mode> m_modes;
    std::map<Site, int> m_counts;
    std::chrono::milliseconds m_slow{60000};
    QDate m_today;
    QDate m_dailyDate;
    QByteArray m_animeTimeline;
    QString m_dailyPage;
    QString m_version = QStringLiteral("V") + QLatin1String(kPelorixVersion);
};
