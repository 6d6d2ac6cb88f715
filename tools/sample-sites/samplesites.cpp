#include "samplesites.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cmath>

#include <iconv.h>

namespace {

const char *prefixOf(SampleSites::Site site)
{
    switch (site) {
    case SampleSites::Site::Daily:
        return "/daily/";
    case SampleSites::Site::Picture:
        return "/daily/photo/";
    case SampleSites::Site::Developer:
        return "/dev/";
    case SampleSites::Site::Anime:
        return "/anime";
    case SampleSites::Site::Weather:
        return "/weather/guangzhou/";
    case SampleSites::Site::Search:
        return "/search/";
    }
    // Reached only by a value outside the enum.
    return "/";
}

// A body no reader can take as a page: broken markup, an unterminated quoted string and bytes no
// UTF-8 decoder accepts.
QByteArray malformedBody()
{
    return QByteArrayLiteral("<<<\x01\x02 not a page >>> {{{ \"unterminated \xff\xfe\xfd <div");
}

QByteArray toGbk(const QByteArray &utf8)
{
    // GB18030 is GBK with every other character besides, so no page text
    // is lost; readers decode GBK labels with it.
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    // When iconv offers no such converter, the UTF-8 bytes are returned unchanged.
    if (cd == iconv_t(-1))
        return utf8;
    // In GB18030 a UTF-8 character of n bytes needs at most 2n bytes, so the buffer always has
    // room; for example, 广州 takes six UTF-8 bytes and four here.
    QByteArray out(utf8.size() * 2 + 16, '\0');
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *dst = out.data();
    size_t outLeft = size_t(out.size());
    iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    // The bytes written are the buffer's size minus what iconv left unused.
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

QByteArray httpReason(int status)
{
    // Only 200, 302 and 404 get their own phrase; 500 and any other code send "Error".
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 302:
        return "Found";
    default:
        return "Error";
    }
}

} // namespace

SampleSites::SampleSites() = default;

SampleSites::~SampleSites()
{
    // The thread exists only after listen. The server is deleted on its own thread by a blocking
    // call, and only then is the thread's loop stopped and joined.
    if (m_thread) {
        QMetaObject::invokeMethod(
                m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
    }
}

bool SampleSites::listen(quint16 port)
{
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("sample-sites"));
    m_thread->start();
    auto *server = new QTcpServer;
    server->moveToThread(m_thread.get());
    m_server = server;
    bool ok = false;
    // The blocking queued call runs listen on the server's thread and waits for it, so ok and
    // m_port are set before this method returns, which is why ok can be captured by reference.
    // m_port is read even when listen fails.
    QMetaObject::invokeMethod(
            server,
            [this, server, port, &ok] {
                ok = server->listen(QHostAddress::LocalHost, port);
                m_port = server->serverPort();
                QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
                    // Drains every waiting connection, not one per signal.
                    while (QTcpSocket *socket = server->nextPendingConnection()) {
                        QObject::connect(socket, &QTcpSocket::disconnected, socket,
                                         &QObject::deleteLater);
                        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                            // The bytes so far are kept in the socket's buffer property, because a
                            // request may come in several reads. Nothing is answered before the
                            // blank line that ends the header, and the answered flag gives each
                            // connection a single reply however much more arrives.
                            QByteArray buffer
                                    = socket->property("buffer").toByteArray() + socket->readAll();
                            socket->setProperty("buffer", buffer);
                            if (!buffer.contains("\r\n\r\n")
                                || socket->property("answered").toBool())
                                return;
                            socket->setProperty("answered", true);
                            // A request line such as GET /daily/ HTTP/1.1 splits on spaces, and
                            // the second word is the path. A line with no second word gives an
                            // empty path, which respond answers with 404.
                            const QList<QByteArray> words
                                    = buffer.left(buffer.indexOf("\r\n")).split(' ');
                            const Response r = respond(words.value(1));
                            if (r.drop) {
                                // The connection is cut with no reply at all.
                                socket->abort();
                                socket->deleteLater();
                                return;
                            }
                            if (r.silent)
                                return; // until the client gives up
                            // Each answer states its length and closes the connection after the
                            // body; only RedirectLoop sets a Location.
                            QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' '
                                    + httpReason(r.status) + "\r\nContent-Type: " + r.contentType
                                    + (r.location.isEmpty() ? QByteArray()
                                                            : "\r\nLocation: " + r.location)
                                    + "\r\nContent-Length: " + QByteArray::number(r.body.size())
                                    + "\r\nConnection: close\r\n\r\n" + r.body;
                            // A timer owned by the socket writes one byte a second, so a 300-byte
                            // answer takes five minutes. The connection closes after the last
                            // byte, and the timer goes with the socket if the client leaves first.
                            if (r.trickle) {
                                auto *drip = new QTimer(socket);
                                drip->setInterval(std::chrono::seconds(1));
                                QObject::connect(drip, &QTimer::timeout, socket,
                                                 [socket, out, sent = qsizetype(0)]() mutable {
                                                     socket->write(out.mid(sent++, 1));
                                                     if (sent == out.size())
                                                         socket->disconnectFromHost();
                                                 });
                                drip->start();
                                return;
                            }
                            // Only a slow site sets a delay, so other answers go out on the
                            // thread's next loop pass. With the socket as context, the send is
                            // skipped if the socket is already gone.
                            QTimer::singleShot(r.delayMs, socket, [socket, out] {
                                socket->write(out);
                                socket->disconnectFromHost();
                            });
                        });
                    }
                });
            },
            Qt::BlockingQueuedConnection);
    return ok;
}

// url appends a site's prefix to this address; for example, the developer site ends in /dev/.
QString SampleSites::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

QString SampleSites::url(Site site) const
{
    return baseUrl() + QString::fromLatin1(prefixOf(site));
}

QString SampleSites::sitesIni() const
{
    // Anime and animeweb share one address (%3), search gets fixed query terms after its prefix,
    // and dailybase is a fixed address that is not on loopback.
    return QStringLiteral("daily=%1\ndailybase=http://cn.bing.com/\ndeveloper=%2\nanime=%3\n"
                          "weather=%4\nsearch=%5baidu?tn=monline_3_dg&ie=utf-8&wd=\nanimeweb=%3\n")
            .arg(url(Site::Daily), url(Site::Developer), url(Site::Anime), url(Site::Weather),
                 url(Site::Search));
}

void SampleSites::setMode(Site site, Mode mode)
{
    // Each setter locks the mutex that respond holds while it reads these values on the server's
    // thread.
    QMutexLocker lock(&m_mutex);
    m_modes[site] = mode;
}

void SampleSites::setSlowDelay(std::chrono::milliseconds delay)
{
    QMutexLocker lock(&m_mutex);
    m_slow = delay;
}

void SampleSites::setToday(const QDate &today)
{
    QMutexLocker lock(&m_mutex);
    m_today = today;
}

void SampleSites::setDailyDate(const QDate &date)
{
    QMutexLocker lock(&m_mutex);
    m_dailyDate = date;
}

void SampleSites::setDailyPage(const QString &html)
{
    QMutexLocker lock(&m_mutex);
    m_dailyPage = html;
}

void SampleSites::setAnimeTimeline(const QByteArray &json)
{
    QMutexLocker lock(&m_mutex);
    m_animeTimeline = json;
}

void SampleSites::setDeveloperVersion(const QString &version)
{
    QMutexLocker lock(&m_mutex);
    m_version = version;
}

int SampleSites::requestCount(Site site) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_counts.find(site);
    // A site that was never requested counts 0.
    return it == m_counts.end() ? 0 : it->second;
}

SampleSites::Site SampleSites::siteOf(const QByteArray &path) const
{
    // Longest prefix first: the picture lives under the daily site.
    for (Site s :
         {Site::Picture, Site::Daily, Site::Developer, Site::Weather, Site::Anime, Site::Search}) {
        if (path.startsWith(prefixOf(s)))
            return s;
    }
    // A path that passes the known-path check in respond but matches no prefix here is served as
    // the developer site: for example, /daily with no slash, or /devices.
    return Site::Developer;
}

SampleSites::Response SampleSites::respond(const QByteArray &path)
{
    // Called before the lock, on the server's thread, for every request, including unknown paths.
    if (onRequest)
        onRequest(path);
    QMutexLocker lock(&m_mutex);
    Response r;
    r.contentType = "text/html; charset=utf-8";
    // Paths outside these prefixes get 404 and are not counted for any site.
    const bool known = path.startsWith("/daily") || path.startsWith("/dev")
            || path.startsWith("/anime") || path.startsWith("/weather/guangzhou/")
            || path.startsWith("/search/");
    if (!known) {
        r.status = 404;
        r.body = "<html><body><h1>404</h1></body></html>";
        return r;
    }
    const Site site = siteOf(path);
    ++m_counts[site];
    // A site with no mode set is Normal; m_modes[site] is read only after count finds an entry, so
    // no entry is added.
    const Mode mode = m_modes.count(site) ? m_modes[site] : Mode::Normal;
    // The modes down to Silent return at once with no generated page. Trickle, Gbk and Slow only
    // mark the Response and fall through to the usual body.
    switch (mode) {
    case Mode::Unreachable:
        r.drop = true;
        return r;
    case Mode::Empty:
        return r;
    case Mode::Malformed:
        r.body = malformedBody();
        return r;
    case Mode::NotFound:
        // Unlike the 404 for an unknown path, this one has no body.
        r.status = 404;
        return r;
    case Mode::ServerError:
        r.status = 500;
        r.body = "<html><body><h1>500</h1></body></html>";
        return r;
    case Mode::RedirectLoop:
        r.status = 302;
        // The Location is the path just requested, so a client that follows it asks for the same
        // path each time.
        r.location = path;
        return r;
    case Mode::Huge:
        // Markup for a page, bytes for a picture: more than any reader takes.
        r.body = QByteArray(site == Site::Picture ? 100 * 1024 * 1024 : 50 * 1024 * 1024, 'x');
        r.body.prepend("<html><body><p>");
        return r;
    case Mode::InvalidUtf8:
        r.body = "<html><body><p>\xff\xfe\xc3\x28 \xe2\x82 |V9\xff.9.9</p></body></html>";
        return r;
    case Mode::Silent:
        r.silent = true;
        return r;
    case Mode::Trickle:
        r.trickle = true;
        break;
    case Mode::Gbk:
        break;
    case Mode::Slow:
        r.delayMs = int(m_slow.count());
        break;
    case Mode::Normal:
        break;
    }
    // A date set with setToday wins over the real date, for both the daily page and the timeline.
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    switch (site) {
    case Site::Daily: {
        const QDate date = m_dailyDate.isValid() ? m_dailyDate : today;
        // The date 2026-12-12 gives a picture address ending in /daily/photo/20261212.jpg. A page
        // set with setDailyPage replaces the generated one, whatever the date.
        const QString picture = url(Site::Picture) + date.toString(QStringLiteral("yyyyMMdd"))
                + QStringLiteral(".jpg");
        r.body = (m_dailyPage.isEmpty() ? dailyPage(picture, date) : m_dailyPage).toUtf8();
        break;
    }
    case Site::Picture: {
        // /daily/photo/ is 13 bytes long, so the next 8 are the date: /daily/photo/20261212.jpg
        // gives 20261212. Anything there that is not a date gets 404.
        const QDate date = QDate::fromString(QString::fromLatin1(path.mid(13, 8)),
                                             QStringLiteral("yyyyMMdd"));
        if (!date.isValid()) {
            r.status = 404;
            break;
        }
        r.contentType = "image/jpeg";
        // Drawing the JPEG needs none of the shared state, so the lock is released first and the
        // setters do not wait for the drawing.
        lock.unlock();
        r.body = dailyPictureJpeg(date);
        break;
    }
    case Site::Developer:
        if (path.startsWith("/dev/about"))
            r.body = QStringLiteral("<!DOCTYPE html><html><head><meta "
                                    "charset=\"utf-8\"><title>关于 Pelorix OS</title>"
                                    "</head><body><h1>关于 Pelorix OS</h1></body></html>")
                             .toUtf8();
        else
            r.body = developerPage(m_version).toUtf8();
        break;
    case Site::Search: {
        // The query is everything after the first wd=, percent-decoded. Without wd=, indexOf gives
        // -1, so the query starts at the path's third byte.
        const QByteArray query = path.mid(path.indexOf("wd=") + 3);
        r.body = searchPage(QUrl::fromPercentEncoding(query)).toUtf8();
        break;
    }
    case Site::Anime:
        // Only the timeline address answers with JSON; a timeline set with setAnimeTimeline
        // replaces the generated one.
        if (path.contains("/web_api/timeline_global")) {
            r.contentType = "application/json; charset=utf-8";
            r.body = m_animeTimeline.isEmpty() ? animeTimeline(today, url(Site::Anime))
                                               : m_animeTimeline;
        } else {
            // A series page is a web page like any other.
            r.body = "<html><head><meta charset=\"utf-8\"><title>番剧</title></head>"
                     "<body><h1>番剧详情</h1></body></html>";
        }
        break;
    case Site::Weather:
        r.body = weatherPage().toUtf8();
        break;
    }
    // Only HTML bodies are converted; JSON and the picture pass unchanged. The meta charset is
    // rewritten before converting, so the page agrees with the header.
    if (mode == Mode::Gbk && r.contentType.startsWith("text/html")) {
        // The same page as a Chinese site of the GBK years would send it.
        r.body = toGbk(r.body.replace("charset=\"utf-8\"", "charset=\"gbk\""));
        r.contentType = "text/html; charset=gbk";
    }
    return r;
}

QString SampleSites::dailyPage(const QString &pictureUrl, const QDate &date)
{
    // The reader cuts this page at every "class": the 19th holds the
    // description, the 22nd the date, and the first data-progressive the
    // picture's address.
    const QString description = QString::fromUtf16(kDescription);
    // The caption is HTML-escaped, while the picture address fills all three %1 places unescaped.
    const QString caption = description + QStringLiteral(" (© Pelorix Sample Photos)");
    return QStringLiteral(
                   "<!DOCTYPE html><html><head><meta "
                   "charset=\"utf-8\"><title>必应每日高清壁纸</title></head><body>"
                   "<div class=\"header\"><div class=\"logo\">Bing 每日壁纸</div>"
                   "<a class=\"nav-item\" href=\"/\">首页</a><a class=\"nav-item\" "
                   "href=\"/archive\">归档</a>"
                   "<a class=\"nav-item\" href=\"/ranking\">排行榜</a><a class=\"nav-item\" "
                   "href=\"/random\">随机</a>"
                   "<a class=\"nav-item\" href=\"/about\">关于</a></div>"
                   "<div class=\"container\"><div class=\"item\"><div class=\"card progressive\">"
                   "<img class=\"progressive__img progressive--not-loaded\" "
                   "data-progressive=\"%1\" src=\"%1\">"
                   "<a class=\"mark\" href=\"/photo/today\"></a>"
                   "<div class=\"options\"><span class=\"ctrl heart\"><i class=\"icon "
                   "icon-heart\"></i>1024</span>"
                   "<span class=\"ctrl share\"><i class=\"icon icon-share\"></i></span>"
                   "<a class=\"ctrl download\" href=\"%1\">下载</a></div>"
                   "<div class=\"description\"><h3>%2</h3>"
                   "<p class=\"calendar\"><i class=\"icon icon-calendar\"></i><em "
                   "class=\"t\">%3</em></p>"
                   "</div></div></div></div>"
                   "<div class=\"footer\">© Pelorix sample sites</div></body></html>")
            .arg(pictureUrl, caption.toHtmlEscaped(), date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString SampleSites::developerPage(const QString &version)
{
    // The version follows 最新版 directly, inside the first paragraph after the bar.
    return QStringLiteral(
                   "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                   "<title>Pelorix OS 官网</title></head>"
                   "<body><p>Pelorix OS|最新版%1</p><p>欢迎下载 Pelorix OS。</p>"
                   "<p><a id=\"about\" href=\"/dev/about\" target=\"_blank\">关于我们</a></p>"
                   "</body></html>")
            .arg(version);
}

QString SampleSites::searchPage(const QString &words)
{
    // The words are escaped once and fill both the title and the body, so any markup in a query
    // shows as text.
    return QStringLiteral(
                   "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1_百度搜索</title>"
                   "</head><body><p>搜索：%1</p></body></html>")
            .arg(words.toHtmlEscaped());
}

QByteArray SampleSites::animeTimeline(const QDate &today, const QString &animeBase)
{
    Q_UNUSED(animeBase);
    static const char *titles[]
            = {"星海旅人", "魔法料理店", "机甲少女", "夏日风铃", "侦探事务所", "云端之城"};
    QByteArray json = "{\"code\":0,\"message\":\"success\",\"result\":[";
    // Fifteen days, a week either side of today; each day and each episode after the first is
    // preceded by a comma.
    for (int d = -7; d <= 7; ++d) {
        const QDate day = today.addDays(d);
        if (d > -7)
            json += ',';
        json += "{\"date\":\"" + QByteArray::number(day.month()) + '-'
                + QByteArray::number(day.day())
                + "\",\"date_ts\":" + QByteArray::number(day.startOfDay().toSecsSinceEpoch())
                + ",\"day_of_week\":" + QByteArray::number(day.dayOfWeek()) + ",\"episodes\":[";
        // A day has 2 to 4 episodes, set by its day of the month mod 3. For 13 December 2026 that
        // is 3 episodes, with season ids from 30000 + 347 × 10 = 33470 (day of year 347) and
        // ep_ids three times those. The second episode is delayed, since (13 + 1) mod 7 = 0.
        const int count = 2 + (day.day() % 3);
        for (int i = 0; i < count; ++i) {
            const int season = 30000 + day.dayOfYear() * 10 + i;
            const bool delayed = (day.day() + i) % 7 == 0;
            if (i)
                json += ',';
            // Episode i airs at 18 + i hours plus i × 15 minutes: 18:00, 19:15, 20:30. pub_ts adds
            // only the whole hours to the local start of the day. Today and earlier days are
            // published, later days are not.
            json += "{\"cover\":\"http://i0.hdslb.com/bfs/bangumi/" + QByteArray::number(season)
                    + ".jpg\",\"delay\":" + (delayed ? "1" : "0")
                    + ",\"delay_id\":0,\"delay_index\":\"\"," + "\"delay_reason\":\""
                    + (delayed ? QByteArray("本周停更") : QByteArray()) + "\","
                    + "\"ep_id\":" + QByteArray::number(season * 3) + ",\"pub_index\":\"第"
                    + QByteArray::number(i + day.day() % 12 + 1) + "话\",\"pub_time\":\""
                    + QStringLiteral("%1:%2")
                              .arg(18 + i, 2, 10, QLatin1Char('0'))
                              .arg(i * 15 % 60, 2, 10, QLatin1Char('0'))
                              .toUtf8()
                    + "\",\"pub_ts\":"
                    + QByteArray::number(day.startOfDay().toSecsSinceEpoch() + (18 + i) * 3600)
                    + ",\"published\":" + (d <= 0 ? "1" : "0")
                    + ",\"season_id\":" + QByteArray::number(season)
                    + ",\"square_cover\":\"\",\"title\":\"" + titles[(day.day() + i) % 6] + "\"}";
        }
        // is_today is 1 only for d = 0.
        json += "],\"is_today\":" + QByteArray(d == 0 ? "1" : "0") + '}';
    }
    json += "]}";
    return json;
}

QString SampleSites::weatherPage()
{
    // The page never changes: its city, date and weather ignore both the clock and setToday.
    return QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>广州天气预报</title>"
            "<script>var cityname = '广州';var cityid = '101280101';</script></head><body>"
            "<div class=\"weather_info\"><dl class=\"weather_info\"><dt>广州</dt>"
            "<dd class=\"week\">2026年12月12日 星期六</dd>"
            "<dd class=\"weather\"><p class=\"now\"><b>21</b><i>℃</i></p><span><b>多云</b>16 ~ "
            "23℃</span></dd>"
            "<dd class=\"shidu\"><b>湿度：62%</b><b>风向：北风 "
            "2级</b></dd></dl></div></body></html>");
}

QByteArray SampleSites::dailyPictureJpeg(const QDate &date)
{
    const int w = 1920;
    const int h = 1080;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The hue moves by 37 degrees for each day of the year: day 347 gives 347 × 37 mod 360 = 239.
    const double hue = (date.dayOfYear() * 37) % 360;
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor::fromHsv(int(hue), 120, 120));
    sky.setColorAt(0.6, QColor::fromHsv(int(hue + 30) % 360, 60, 235));
    sky.setColorAt(1, QColor::fromHsv(int(hue + 60) % 360, 90, 180));
    p.fillRect(img.rect(), sky);
    QRadialGradient glow(QPointF(w * 0.3, h * 0.45), 300);
    glow.setColorAt(0, QColor(255, 250, 230, 200));
    glow.setColorAt(1, QColor(255, 250, 230, 0));
    p.fillRect(img.rect(), glow);
    // Three hills from back to front. Each lies 0.1 of the height lower and 30 darker in value,
    // its wave runs faster, and the day of the month shifts the waves.
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hill;
        hill.moveTo(0, h);
        for (int x = 0; x <= w; x += 10)
            hill.lineTo(x,
                        h * (0.62 + layer * 0.1)
                                - 60 * std::sin(x * 0.003 * (layer + 1) + date.day()));
        hill.lineTo(w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsv(int(hue + 180) % 360, 80, 120 - layer * 30));
        p.drawPath(hill);
    }
    // The painter must finish before the image is encoded; the JPEG at quality 85 goes into
    // memory, not to a file.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 85);
    return bytes;
}
