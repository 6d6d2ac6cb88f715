// The hidden web view's serialisation, the blocking transfers and the pure
// daily-picture reader.
#include "net/htmlserializer.h"
#include "net/http.h"
#include "host/picture.h"
#include "net/pagereader.h"
#include "core/configstore.h"
#include "web/dailypicture.h"
#include "web/timeline.h"
#include "web/updatecheck.h"
#include "web/weather.h"

#include "samplesites.h"
#include "testshell.h"

#include <QFile>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QFileInfo>
#include <QTest>

using Site = SampleSites::Site;
using Mode = SampleSites::Mode;

// One SampleSites server serves the whole run; it starts in initTestCase, and init resets it
// before each test.
class TestWeb final : public QObject
{
    Q_OBJECT
    SampleSites m_sites;

private Q_SLOTS:
    // If the server cannot listen, this fails the run before any test reaches the sites.
    void initTestCase() { QVERIFY(m_sites.listen()); }
    // Every site goes back to Normal and the daily page is cleared, so a mode set by one test
    // never reaches the next.
    void init()
    {
        for (Site s : {Site::Daily, Site::Picture, Site::Developer, Site::Anime, Site::Weather})
            m_sites.setMode(s, Mode::Normal);
        m_sites.setDailyPage({});
    }

    // The rows pin the serialised form: HEAD and BODY are always present, even for empty input;
    // tag names are in capitals; attribute names keep their case; values are double quoted with
    // '"' written as "&quot;"; void elements have no end tag; script text is raw and sits in HEAD;
    // and omitted dd end tags are written out.
    void serialise_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("capital tags, head and body")
                << QByteArray("<html><head><title>t</title></head><body><b>x</b></body></html>")
                << "<HEAD><TITLE>t</TITLE></HEAD><BODY><B>x</B></BODY>";
        QTest::newRow("attributes double quoted, names as written")
                << QByteArray("<p class=now data-x='a\"b'>1</p>")
                << "<HEAD></HEAD><BODY><P class=\"now\" data-x=\"a&quot;b\">1</P></BODY>";
        QTest::newRow("void elements have no end tag")
                << QByteArray("<img src=a.jpg><br>")
                << "<HEAD></HEAD><BODY><IMG src=\"a.jpg\"><BR></BODY>";
        QTest::newRow("lt kept inside attributes")
                << QByteArray("<div title=\"<h3>x\"></div>")
                << "<HEAD></HEAD><BODY><DIV title=\"<h3>x\"></DIV></BODY>";
        QTest::newRow("script text raw")
                << QByteArray("<script>var a = '<b>';</script>")
                << "<HEAD><SCRIPT>var a = '<b>';</SCRIPT></HEAD><BODY></BODY>";
        QTest::newRow("text escaped")
                << QByteArray("a < b & c") << "<HEAD></HEAD><BODY>a &lt; b &amp; c</BODY>";
        QTest::newRow("implied dd end tags")
                << QByteArray("<dl><dd>one<dd>two</dl>")
                << "<HEAD></HEAD><BODY><DL><DD>one</DD><DD>two</DD></DL></BODY>";
        QTest::newRow("unknown tag in capitals")
                << QByteArray("<foo-bar>z</foo-bar>")
                << "<HEAD></HEAD><BODY><FOO-BAR>z</FOO-BAR></BODY>";
        QTest::newRow("empty input") << QByteArray() << "<HEAD></HEAD><BODY></BODY>";
        // The expected string is null here, so only a return without crashing is checked.
        QTest::newRow("binary junk survives") << QByteArray("\x00\xff<<</>>\x01", 8) << QString();
    }
    void serialise()
    {
        QFETCH(QByteArray, html);
        QFETCH(QString, expected);
        const QString out = host::documentInnerHtml(html);
        // Only a null expected string skips the check; an empty one is still compared.
        if (!expected.isNull())
            QCOMPARE(out, expected);
    }

    // Where the quick scan cuts a page before the HTML5 parser sees it.
    void nestingBound_data()
    {
        // host::overNestingAt gives -1 while nesting stays within the bound, or otherwise the byte
        // offset where the page is cut.
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<qsizetype>("cut");
        const auto times = [](const QByteArray &piece, int n) { return piece.repeated(n); };
        const QByteArray head = "<html><body>";
        QTest::newRow("a page nesting as pages do")
                << head + times("<div><p>x<b>y</b></div>", 5000) << qsizetype(-1);
        // html and body use two levels, so the cut falls after 998 divs: 12 + 998 * 5 = 5002
        // bytes.
        QTest::newRow("200 KB of nested div")
                << head + times("<div>", 40000)
                << qsizetype(head.size() + 998 * 5); // html and body count
        // Each "<b>" is 3 bytes, so the cut is at 12 + 998 * 3 = 3006.
        QTest::newRow("unclosed formatting elements")
                << head + times("<b>", 60000) << qsizetype(head.size() + 998 * 3);
        // List items and paragraphs that the parser closes itself, void and self-closed elements,
        // markup inside comments or scripts, and an unfinished attribute must not count as
        // nesting.
        QTest::newRow("end tags left out where the parser closes them")
                << head + "<ul>" + times("<li>item", 5000) + times("<p>x", 5000) << qsizetype(-1);
        QTest::newRow("void and self-closed elements")
                << head + times("<br><img src=a.png><div/>", 5000) << qsizetype(-1);
        QTest::newRow("markup inside a comment or a script") << head + "<!--" + times("<div>", 5000)
                        + "--><script>" + times("<div>", 5000)
                        + "</script>" << qsizetype(-1);
        QTest::newRow("a tag that never ends")
                << head + "<div class=\"" + times("x", 100000) << qsizetype(-1);
    }
    void nestingBound()
    {
        QFETCH(QByteArray, html);
        QFETCH(qsizetype, cut);
        QCOMPARE(host::overNestingAt(html, host::kMaxNesting), cut);
        // The whole page still gives a result.
        QVERIFY(!host::documentInnerHtml(html).isNull() || html.isEmpty());
    }

    // The charset comes from the Content-Type argument when it is given, or otherwise from a meta
    // charset in the bytes, and plain bytes decode as UTF-8.
    void decodesCharsets()
    {
        const QByteArray gbk("\xb9\xe3\xd6\xdd", 4); // 广州 in GBK
        QCOMPARE(host::decodePage(gbk, "text/html; charset=gb2312"), QStringLiteral("广州"));
        // The decoded meta tag stays in the text, so only the last two characters are compared.
        QCOMPARE(host::decodePage("<meta charset=\"gbk\">" + gbk, {}).right(2),
                 QStringLiteral("广州"));
        QCOMPARE(host::decodePage(QStringLiteral("广州").toUtf8(), {}), QStringLiteral("广州"));
        // Broken bytes in a GBK page become replacement characters.
        QVERIFY(host::decodePage(QByteArray("\xff\xff", 2), "text/html; charset=gbk")
                        .contains(QChar(0xfffd)));
        // An unknown charset falls back to UTF-8 rather than failing.
        QCOMPARE(host::decodePage("abc", "text/html; charset=x-nonsense"), QStringLiteral("abc"));
    }

    // navigate starts the load and returns at once: busy() is true straight away and false once
    // the document is ready, and documentText then holds it with capital tags.
    void pageReaderLoadsAndReportsBusy()
    {
        host::PageReader reader;
        reader.navigate(m_sites.url(Site::Developer));
        QVERIFY(reader.busy());
        QVERIFY(waitUntil([&] { return !reader.busy(); }));
        QVERIFY(reader.documentText().contains(QStringLiteral("<P>Pelorix OS|最新版V3.0.0</P>")));
    }

    void pageReaderErrorPage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("connection dropped") << QString();
        QTest::newRow("closed port") << "http://127.0.0.1:9/";
        QTest::newRow("unsupported scheme") << "ftp://127.0.0.1/x";
        QTest::newRow("garbage address") << "http://";
    }
    void pageReaderErrorPage()
    {
        QFETCH(QString, address);
        // The empty row has a live server drop the connection, whereas the closed port refuses it,
        // yet every kind of failure ends in the same error page.
        if (address.isEmpty()) {
            m_sites.setMode(Site::Developer, Mode::Unreachable);
            address = m_sites.url(Site::Developer);
        }
        host::PageReader reader;
        reader.navigate(address);
        QVERIFY(waitUntil([&] { return !reader.busy(); }));
        QVERIFY(reader.documentText().contains(QStringLiteral("无法访问此页面")));
    }

    void pageReaderWithoutSchemeUsesHttp()
    {
        host::PageReader reader;
        reader.navigate(m_sites.url(Site::Developer).mid(7));
        QVERIFY(waitUntil([&] { return !reader.busy(); }));
        QVERIFY(reader.documentText().contains(QStringLiteral("V3.0.0")));
    }

    void pageReaderTimesOut()
    {
        m_sites.setMode(Site::Developer, Mode::Slow);
        // A 300 ms timeout turns the slow site into the error page, and 10000 ms is allowed for
        // busy() to clear.
        host::PageReader reader(std::chrono::milliseconds(300));
        reader.navigate(m_sites.url(Site::Developer));
        QVERIFY(reader.busy());
        QVERIFY(waitUntil([&] { return !reader.busy(); }, 10000));
        QVERIFY(reader.documentText().contains(QStringLiteral("无法访问此页面")));
    }

    // Downloads must leave the existing file alone whenever they fail.
    void downloadReplacesOnlyOnSuccess()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("pic.jpg"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old picture");
        old.close();
        const QUrl good(m_sites.url(Site::Picture) + QStringLiteral("20261212.jpg"));

        // An unreachable site, a 404 and a file: address each return false.
        m_sites.setMode(Site::Picture, Mode::Unreachable);
        QVERIFY(!host::Http::download(good, target));
        m_sites.setMode(Site::Picture, Mode::NotFound);
        QVERIFY(!host::Http::download(good, target));
        QVERIFY(!host::Http::download(QUrl(QStringLiteral("file:///etc/passwd")), target));
        QFile check(target);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("old picture"));
        check.close();

        // A "200 OK" that is not a picture never replaces the last good one.
        for (const Mode mode : {Mode::Empty, Mode::Malformed}) {
            // With host::isPicture as the check, an empty or malformed body returns false even
            // though the transfer itself succeeds.
            m_sites.setMode(Site::Picture, mode);
            QVERIFY(!host::Http::download(good, target, host::Http::kDownloadTimeout,
                                          &host::isPicture));
        }
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("old picture"));
        check.close();

        m_sites.setMode(Site::Picture, Mode::Normal);
        // Only a good picture replaces the old bytes, here with a 1920 by 1080 image.
        QVERIFY(host::Http::download(good, target, host::Http::kDownloadTimeout, &host::isPicture));
        QImage img(target);
        QCOMPARE(img.size(), QSize(1920, 1080));
        // A target whose folder does not exist fails rather than creating the folder.
        QVERIFY(!host::Http::download(good, dir.filePath(QStringLiteral("missing/pic.jpg"))));

        // A link at the picture's name is replaced, never written through.
        const QString outside = dir.filePath(QStringLiteral("outside.txt"));
        QFile out(outside);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("keep me");
        out.close();
        const QString linked = dir.filePath(QStringLiteral("linked.jpg"));
        // QFile::link makes linked.jpg a symbolic link to outside.txt.
        QVERIFY(QFile::link(outside, linked));
        QVERIFY(host::Http::download(good, linked, host::Http::kDownloadTimeout, &host::isPicture));
        QVERIFY(!QFileInfo(linked).isSymLink());
        QCOMPARE(QImage(linked).size(), QSize(1920, 1080));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("keep me"));
    }

    void fetchReturnsBody()
    {
        // The body is returned as raw bytes starting with the sample's JSON, while the closed port
        // 9 gives ok false.
        const auto r = host::Http::fetch(
                QUrl(m_sites.url(Site::Anime) + QStringLiteral("/web_api/timeline_global")));
        QVERIFY(r.ok);
        QVERIFY(r.body.startsWith("{\"code\":0"));
        QVERIFY(!host::Http::fetch(QUrl(QStringLiteral("http://127.0.0.1:9/"))).ok);
    }

    void dailyPageReader_data()
    {
        // The address appears only as text in the page and is never fetched.
        const QString url = QStringLiteral("http://127.0.0.1:1/daily/photo/20261212.jpg");
        const QString normal = SampleSites::dailyPage(url, QDate(2026, 12, 12));
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<QString>("pictureUrl");
        QTest::addColumn<bool>("closed");
        // The description keeps a trailing space when the heading has a bracketed part after it.
        QTest::newRow("normal") << normal
                                << QString::fromUtf16(SampleSites::kDescription) + QLatin1Char(' ')
                                << "2026-12-12" << url << true;
        // Real pages put the heading in several shapes; the reader sees them
        // serialised, tag names in capitals.
        const QString desc = QString::fromUtf16(SampleSites::kDescription);
        // Each shape below replaces this exact heading of the sample page.
        const QString heading = QStringLiteral("<h3>%1 (© Pelorix Sample Photos)</h3>").arg(desc);
        const struct
        {
            const char *name;
            QString replacement;
            QString description;
        } shapes[] = {
                {"heading with an id", QStringLiteral("<h3 id=\"title\">%1 (©)</h3>").arg(desc),
                 desc + QLatin1Char(' ')},
                {"heading with a link inside",
                 QStringLiteral("<h3><a href=\"/photo/today\">%1</a> (©)</h3>").arg(desc),
                 desc + QLatin1Char(' ')},
                {"heading without a photographer", QStringLiteral("<h3>%1</h3>").arg(desc), desc},
                {"capital tag in the source", QStringLiteral("<H3>%1 (©)</H3>").arg(desc),
                 desc + QLatin1Char(' ')},
        };
        // Each shape makes its own row, so any failing heading shape is reported by name.
        for (const auto &shape : shapes) {
            QString html = normal;
            html.replace(heading, shape.replacement);
            QTest::newRow(shape.name) << html << shape.description << "2026-12-12" << url << true;
        }
        QString noH3 = normal;
        noH3.replace(heading, desc);
        // With no h3, the description is expected to start mid-attribute at "escription\">" and to
        // end before the next "<P ".
        QTest::newRow("no h3 starts at the fourth character")
                << noH3 << QStringLiteral("escription\">%1<P ").arg(desc) << "2026-12-12" << url
                << true;
        QString noProgressive = normal;
        noProgressive.replace(QStringLiteral("data-progressive"), QStringLiteral("data-src"));
        // Without the marker the address starts at the page's 18th character,
        // inside the serialised <META charset="utf-8">.
        QTest::newRow("no data-progressive")
                << noProgressive << QString::fromUtf16(SampleSites::kDescription) + QLatin1Char(' ')
                << "2026-12-12"
                << "et=" << true;
        QString unclosed = normal;
        // Ninety extra characters leave no closing quote within 80 characters of the address, so
        // pictureUrlClosed is false and the address is not compared.
        unclosed.replace(url, url + QString(90, QLatin1Char('x')));
        QTest::newRow("address without quote in 80")
                << unclosed << QString() << "2026-12-12" << QString() << false;
    }
    void dailyPageReader()
    {
        QFETCH(QString, html);
        QFETCH(QString, description);
        QFETCH(QString, dateText);
        QFETCH(QString, pictureUrl);
        QFETCH(bool, closed);
        const auto page = web::readDailyPicturePage(host::documentInnerHtml(html.toUtf8()));
        QVERIFY(!page.unreachable);
        // A null description skips the check, while the date is still checked.
        if (!description.isNull())
            QCOMPARE(page.description, description);
        QCOMPARE(page.dateText, dateText);
        // The date must parse to 2026-12-12 in every row, whatever else fails.
        QCOMPARE(page.date, std::optional<QDate>(QDate(2026, 12, 12)));
        QCOMPARE(page.pictureUrlClosed, closed);
        if (closed)
            QCOMPARE(page.pictureUrl, pictureUrl);
    }

    // ISO dates, slashes without leading zeros, the compact eight-digit form and the
    // year-month-day form with Chinese characters all parse, while impossible days, words and
    // empty text give no date.
    void pageDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("iso") << "2026-12-12" << QDate(2026, 12, 12);
        QTest::newRow("slashes, no zeros") << "2026/1/5" << QDate(2026, 1, 5);
        QTest::newRow("compact") << "20260105" << QDate(2026, 1, 5);
        QTest::newRow("chinese") << "2026年1月5日" << QDate(2026, 1, 5);
        QTest::newRow("impossible day") << "2026-02-30" << QDate();
        QTest::newRow("words") << "yesterday" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void pageDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // value_or(QDate()) turns "no date" into an invalid QDate, so it compares against the
        // empty rows.
        QCOMPARE(web::parsePageDate(text).value_or(QDate()), date);
    }

    void anyInputGivesAResult()
    {
        // Every reader takes any text or bytes: random markup built from the
        // markers they cut at, and plain noise.
        QRandomGenerator rng(20261212);
        // The fixed seed makes every run build the same 3000 inputs, so a failure repeats.
        const QStringList parts = {"class",
                                   "<h3>",
                                   "(",
                                   "<",
                                   ">",
                                   "\"",
                                   "data-progressive",
                                   "=\"",
                                   "|",
                                   "cityname",
                                   "';",
                                   "now",
                                   "<B>",
                                   "</B>",
                                   "</DD>",
                                   "{",
                                   "}",
                                   "title",
                                   "pub_time",
                                   "\"delay\":1",
                                   "season_id",
                                   ",",
                                   "无法访问此页面",
                                   "2026-12-12",
                                   "\r\n",
                                   "\\",
                                   "currX:",
                                   "currY:",
                                   "-",
                                   "9",
                                   " "};
        for (int round = 0; round < 3000; ++round) {
            QString text;
            // Up to 39 pieces, each with a one-in-four chance of being a random character from
            // 0x20 to 0x9ffe, and otherwise one of the markers above.
            const int n = int(rng.bounded(40));
            for (int i = 0; i < n; ++i)
                text += rng.bounded(4) == 0 ? QString(QChar(char16_t(rng.bounded(0x20, 0x9fff))))
                                            : parts.at(int(rng.bounded(parts.size())));
            const auto daily = web::readDailyPicturePage(text);
            Q_UNUSED(daily);
            const auto update = web::checkUpdate(text, QStringLiteral("V3.0.0"));
            // The update check must always give some result text, and a weather reading marked ok
            // must carry a non-null place.
            QVERIFY(!update.result.isEmpty());
            const auto weather = web::readWeatherPage(text);
            QVERIFY(!weather.ok || !weather.place.isNull());
            web::TimelineLists lists;
            // The third argument ranges from -50 to 9 and the fourth from 0 to 199, and the two
            // timeline lists must stay the same length.
            web::ParseTimeline(text, QStringLiteral("{.*?}"), int(rng.bounded(60)) - 50,
                               int(rng.bounded(200)), QStringLiteral("x"), lists);
            QCOMPARE(lists.AnimeTitle.size(), lists.AnimeLink.size());
            config::parseIconPosition(text);
            config::parseLeadingNumber(text);
            // Up to 63 random bytes go in front of the text for the serialiser and are decoded
            // alone as GBK; these calls only have to return.
            QByteArray bytes(int(rng.bounded(64)), Qt::Uninitialized);
            for (char &b : bytes)
                b = char(rng.bounded(256));
            host::documentInnerHtml(bytes + text.toUtf8());
            host::decodePage(bytes, "text/html; charset=gbk");
        }
    }

    void infoTexts()
    {
        // The info text is "From:" plus the address, then CR LF, then "介绍:" plus the description.
        QCOMPARE(
                web::dailyPictureInfo(QStringLiteral("http://cn.bing.com/"), QStringLiteral("湖 ")),
                QStringLiteral("From:http://cn.bing.com/\r\n介绍:湖 "));
        QCOMPARE(web::dailyPictureFailureInfo(),
                 QStringLiteral("您的网络连接异常,暂时无法提供服务\r\n请检查您的网络后重启再试?"));
    }
};

QTEST_GUILESS_MAIN(TestWeb)
#include "tst_web.moc"
