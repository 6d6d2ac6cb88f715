// The configuration files, byte for byte, including the bad inputs a reader
// must survive.
#include "core/configstore.h"
#include "core/programfolder.h"
#include "core/sites.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Every slot shares one QTemporaryDir; put and get write and read whole files by bare name inside
// it, so a slot that reuses a name sees whatever an earlier slot left there.
class TestConfig final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // A failed QVERIFY here returns only from put, not from the calling slot, but the failure is
    // still recorded for the test.
    void put(const QString &name, const QByteArray &bytes)
    {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray get(const QString &name) const
    {
        QFile f(file(name));
        // "<missing>" marks a file that cannot be opened, so a comparison tells absence apart from
        // an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private Q_SLOTS:
    void writeLineIsTextAndCrLf()
    {
        // Old content that is longer than the new line must be gone: writeLine truncates rather
        // than overwriting in place, and ends its text with CRLF.
        put(QStringLiteral("w.ini"), "a much longer old content\r\nsecond line\r\n");
        QVERIFY(config::writeLine(file(QStringLiteral("w.ini")), QStringLiteral("2")));
        QCOMPARE(get(QStringLiteral("w.ini")), QByteArray("2\r\n"));
    }

    void writeLineIntoMissingFolderFailsCleanly()
    {
        // writeLine creates no folders; a missing parent folder makes it return false.
        QVERIFY(!config::writeLine(file(QStringLiteral("nope/w.ini")), QStringLiteral("1")));
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QByteArray>("content");
        // readLeadingNumber returns an optional, and value_or turns "no value" into -999 so that
        // every row compares as an int.
        QTest::addColumn<int>("expected"); // -999 for "another value"
        QTest::newRow("zero") << QByteArray("0\r\n") << 0;
        QTest::newRow("two without line end") << QByteArray("2") << 2;
        QTest::newRow("leading blanks") << QByteArray("   1\r\n") << 1;
        // Only the first field of the first line counts; a comma or a second line after it is
        // ignored.
        QTest::newRow("first field before a comma") << QByteArray("1,7\r\n") << 1;
        QTest::newRow("only the first line") << QByteArray("1\r\n0\r\n") << 1;
        QTest::newRow("negative") << QByteArray("-3\r\n") << -3;
        // Parsing goes through a floating value and rounds half to even, so 2.5 gives 2 (3.5 would
        // give 4).
        QTest::newRow("fraction rounds half to even") << QByteArray("2.5\r\n") << 2;
        QTest::newRow("empty file") << QByteArray() << -999;
        QTest::newRow("text") << QByteArray("abc\r\n") << -999;
        QTest::newRow("binary junk") << QByteArray("\xff\xfe\x00\x01", 4) << -999;
        // A value beyond int range clamps to INT_MAX instead of wrapping.
        QTest::newRow("huge clamps") << QByteArray("99999999999\r\n") << 2147483647;
    }
    void leadingNumber()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, expected);
        put(QStringLiteral("n.ini"), content);
        QCOMPARE(config::readLeadingNumber(file(QStringLiteral("n.ini"))).value_or(-999), expected);
    }

    void missingFileIsAnotherValue()
    {
        // A missing file gives no value, the same result as unreadable text.
        QVERIFY(!config::readLeadingNumber(file(QStringLiteral("absent.ini"))).has_value());
    }

    void key_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The key file's first four bytes are read as a little-endian signed int, as each row's
        // expected value shows for its bytes; bytes after those four are ignored.
        QTest::addColumn<int>("expected");
        QTest::newRow("no password") << QByteArray("\x7b\x00\x00\x00", 4) << 123;
        QTest::newRow("six digits") << QByteArray("\x40\xe2\x01\x00", 4) << 123456;
        QTest::newRow("negative") << QByteArray("\xff\xff\xff\xff", 4) << -1;
        QTest::newRow("extra bytes ignored") << QByteArray("\x40\xe2\x01\x00zz", 6) << 123456;
        // Fewer than four bytes read as 123, the same value the first row's bytes give.
        QTest::newRow("empty reads as no password") << QByteArray() << 123;
        QTest::newRow("short reads as no password") << QByteArray("\x40\xe2", 2) << 123;
    }
    void key()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, expected);
        put(QStringLiteral("key.ini"), content);
        QCOMPARE(config::readKey(file(QStringLiteral("key.ini"))), expected);
    }

    void writeKeyKeepsTailAndIsPrivate()
    {
        put(QStringLiteral("k2.ini"), QByteArray("\x01\x02\x03\x04tail", 8));
        // writeKey replaces only the first four bytes and keeps everything after them.
        QVERIFY(config::writeKey(file(QStringLiteral("k2.ini")), 123));
        QCOMPARE(get(QStringLiteral("k2.ini")), QByteArray("\x7b\x00\x00\x00tail", 8));
        // The key file must end up readable by its owner and neither readable nor writable by
        // group or others.
        const auto perms = QFile::permissions(file(QStringLiteral("k2.ini")));
        QVERIFY(perms & QFileDevice::ReadOwner);
        QVERIFY(!(perms
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                     | QFileDevice::WriteOther)));
        // For a file that does not yet exist, writeKey creates it holding exactly the four bytes
        // (12345 here).
        QVERIFY(config::writeKey(file(QStringLiteral("k3.ini")), 12345));
        QCOMPARE(get(QStringLiteral("k3.ini")), QByteArray("\x39\x30\x00\x00", 4));
    }

    void touchKeyCreatesOnlyInAnExistingFolder()
    {
        // touchKey creates an empty file and, like writeLine, fails when the folder is missing.
        QVERIFY(config::touchKey(file(QStringLiteral("fresh.ini"))));
        QCOMPARE(get(QStringLiteral("fresh.ini")), QByteArray());
        QVERIFY(!config::touchKey(file(QStringLiteral("missing/key.ini"))));
    }

    void iconPositionWrittenExactly()
    {
        QVERIFY(config::writeLine(file(QStringLiteral("OSweather.ini")),
                                  config::formatIconPosition(4200, 6720)));
        // formatIconPosition gives "currX:X| currY:Y\" with no line end, and writeLine appends the
        // CRLF.
        QCOMPARE(get(QStringLiteral("OSweather.ini")), QByteArray("currX:4200| currY:6720\\\r\n"));
        QCOMPARE(config::formatIconPosition(-135, 0), QStringLiteral("currX:-135| currY:0\\"));
    }

    void iconPosition_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QPointF>("pos");
        QTest::newRow("design place") << "currX:1320| currY:2760\\" << true << QPointF(1320, 2760);
        QTest::newRow("negative left") << "currX:-135| currY:0\\" << true << QPointF(-135, 0);
        // The blank after the bar is optional, but each tag, the bar and the trailing backslash
        // are required, and they must come in this order.
        QTest::newRow("no blank before currY") << "currX:10|currY:20\\" << true << QPointF(10, 20);
        QTest::newRow("missing currX") << "X:1320| currY:2760\\" << false << QPointF();
        QTest::newRow("missing bar") << "currX:1320 currY:2760\\" << false << QPointF();
        QTest::newRow("missing currY") << "currX:1320| Y:2760\\" << false << QPointF();
        QTest::newRow("missing backslash") << "currX:1320| currY:2760" << false << QPointF();
        QTest::newRow("not numbers") << "currX:ab| currY:cd\\" << false << QPointF();
        QTest::newRow("empty") << "" << false << QPointF();
        QTest::newRow("tags out of order") << "\\currY:1|currX:2" << false << QPointF();
    }
    void iconPosition()
    {
        QFETCH(QString, line);
        QFETCH(bool, valid);
        QFETCH(QPointF, pos);
        // When there is no value, the position itself is not compared.
        const auto parsed = config::parseIconPosition(line);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, pos);
    }

    // The sites file overrides only the keys it names with a non-empty
    // address; anything else in it (comments, junk, a huge file) leaves the
    // public sites in place.
    void siteAddresses()
    {
        const SiteAddresses public_ = SiteAddresses::publicSites();
        // The lines exercise the parser: a comment line, blanks around key and value (trimmed), a
        // key written in another case, a line commented out with ';', an empty value, an empty
        // key, a line without '=', a bare LF line end and a last line with no line end. The query
        // in the last value keeps its own '=', so a line is split at its first '='.
        const SiteAddresses s = SiteAddresses::fromText("# sample sites\r\n"
                                                        "daily=http://127.0.0.1:1/\r\n"
                                                        " Developer = http://127.0.0.1:2/ \r\n"
                                                        ";weather=http://127.0.0.1:3/\r\n"
                                                        "anime=\r\n"
                                                        "=http://127.0.0.1:4/\r\n"
                                                        "search http://127.0.0.1:5/\n"
                                                        "animeweb=http://127.0.0.1:6/a?b=c");
        QCOMPARE(s.daily, QStringLiteral("http://127.0.0.1:1/"));
        QCOMPARE(s.developer, QStringLiteral("http://127.0.0.1:2/"));
        QCOMPARE(s.animeWeb, QStringLiteral("http://127.0.0.1:6/a?b=c"));
        QCOMPARE(s.weather, public_.weather);
        QCOMPARE(s.anime, public_.anime);
        QCOMPARE(s.search, public_.search);
        QCOMPARE(s.dailyBase, public_.dailyBase);

        // The daily line lies past kMaxFileBytes, so it is not applied.
        put(QStringLiteral("Sites.ini"),
            QByteArray(SiteAddresses::kMaxFileBytes, '#') + "\ndaily=http://127.0.0.1:7/\n");
        QCOMPARE(SiteAddresses::fromFile(file(QStringLiteral("Sites.ini"))).daily, public_.daily);
        // A missing file gives the public sites.
        QCOMPARE(SiteAddresses::fromFile(file(QStringLiteral("missing.ini"))).daily, public_.daily);
    }

    // A folder that can be written works in place, with or without its
    // 配置文件 (the boot reports what is missing); an installed program
    // (its files under <prefix>/share, none beside it) and a copy that
    // cannot be written work in the user's folder.
    void programFolderChoice_data()
    {
        // hasConfig puts 配置文件 beside the program, installed puts it under usr/share/pelorix-os,
        // writable is what the predicate answers for every path, and the expected folders are
        // relative to the temporary root unless they begin with '/'.
        QTest::addColumn<bool>("hasConfig");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("shipped");
        QTest::addColumn<QString>("working");
        QTest::addColumn<bool>("perUser");
        QTest::newRow("build tree") << true << false << true << ""
                                    << "usr/lib/x"
                                    << "usr/lib/x" << false;
        QTest::newRow("a copy without its 配置文件 works in place") << false << false << true << ""
                                                                    << "usr/lib/x"
                                                                    << "usr/lib/x" << false;
        // Asked of the file system itself (access(2) on the folder), not of
        // a stand-in that says the same of every path.
        QTest::newRow("a copy without its 配置文件, its folder asked with access(2)")
                << false << false << true << "real"
                << "usr/lib/x"
                << "usr/lib/x" << false;
        // A 配置文件 beside the program wins over an installed share: it is still run in place.
        QTest::newRow("a copy beside an installed program is still a copy")
                << true << true << true << ""
                << "usr/lib/x"
                << "usr/lib/x" << false;
        // An unwritable copy keeps reading its shipped files beside the program but works in
        // home/.local/share/pelorix-os.
        QTest::newRow("a copy that cannot be written") << true << false << false << ""
                                                       << "usr/lib/x"
                                                       << "home/.local/share/pelorix-os" << true;
        QTest::newRow("installed") << false << true << false << ""
                                   << "usr/share/pelorix-os"
                                   << "home/.local/share/pelorix-os" << true;
        // Once installed, being able to write to the share does not matter: the working folder is
        // per user.
        QTest::newRow("installed, run by a user who may write there")
                << false << true << true << ""
                << "usr/share/pelorix-os"
                << "home/.local/share/pelorix-os" << true;
        // An absolute XDG_DATA_HOME replaces home/.local/share; a relative one is ignored, and the
        // home default is used.
        QTest::newRow("installed, XDG_DATA_HOME set") << false << true << false << "/data"
                                                      << "usr/share/pelorix-os"
                                                      << "/data/pelorix-os" << true;
        QTest::newRow("installed, relative XDG_DATA_HOME ignored")
                << false << true << false << "data"
                << "usr/share/pelorix-os"
                << "home/.local/share/pelorix-os" << true;
    }
    void programFolderChoice()
    {
        QFETCH(bool, hasConfig);
        QFETCH(bool, installed);
        QFETCH(bool, writable);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, shipped);
        QFETCH(QString, working);
        QFETCH(bool, perUser);
        QTemporaryDir root;
        // The program folder path is a directory under the root; choose is given it with a
        // trailing slash.
        const QString exe = root.filePath(QStringLiteral("usr/lib/x"));
        QVERIFY(QDir().mkpath(exe));
        if (hasConfig)
            QVERIFY(QDir().mkpath(exe + QStringLiteral("/配置文件")));
        if (installed)
            QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("usr/share/pelorix-os/配置文件"))));
        // Expected paths beginning with '/' are kept as they are, and the rest resolve under the
        // root, so "/data/pelorix-os" compares unchanged.
        const auto at = [&](const QString &path) {
            return path.startsWith(QLatin1Char('/')) ? path : root.filePath(path);
        };
        // "real" leaves the question to access(2), with no data home.
        const bool real = xdgDataHome == QLatin1String("real");
        // The three members are the data home, the home folder and a writable predicate; the home
        // folder always lies under the temporary root.
        programfolder::Environment environment{real ? QString() : xdgDataHome,
                                               root.filePath(QStringLiteral("home")),
                                               [writable](const QString &) { return writable; }};
        // With no predicate, choose asks the file system, which must find the freshly made
        // temporary folder writable for the row to pass.
        if (real)
            environment.writable = nullptr;
        const auto folders = programfolder::choose(exe + QStringLiteral("/"), environment);
        QCOMPARE(folders.shipped, at(shipped));
        QCOMPARE(folders.working, at(working));
        QCOMPARE(folders.perUser, perUser);
    }

    // A user's folder that cannot be made (a file stands where a folder of
    // its path would go) or written is told apart.
    void userFolderThatCannotBeUsed()
    {
        QTemporaryDir root;
        const QString file = root.filePath(QStringLiteral("a-file"));
        put(QStringLiteral("unused"), "x");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A regular file where a parent folder would be makes the path unusable.
        QVERIFY(!programfolder::usable(file + QStringLiteral("/pelorix-os")));
        const QString fine = root.filePath(QStringLiteral("data/pelorix-os"));
        // usable creates the missing folders, so the folder exists afterwards.
        QVERIFY(programfolder::usable(fine));
        QVERIFY(QFileInfo(fine).isDir());
        // An existing folder whose writable predicate says no is still reported unusable.
        QVERIFY(!programfolder::usable(fine, {{}, {}, [](const QString &) { return false; }}));
    }

    // The user's folder gets every shipped file it lacks, once per version;
    // a file there is never replaced, and one removed between upgrades
    // stays removed until the next version brings it back.
    void fillInKeepsTheUsersFiles()
    {
        QTemporaryDir root;
        const QString shipped = root.filePath(QStringLiteral("share"));
        const QString working = root.filePath(QStringLiteral("home/pelorix-os"));
        const auto ship = [&](const QString &relative, const QByteArray &bytes) {
            const QString path = shipped + QLatin1Char('/') + relative;
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        const auto read = [&](const QString &relative) {
            QFile f(working + QLatin1Char('/') + relative);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
        };
        ship(QStringLiteral("配置文件/Lock.ini"), "0\r\n");
        ship(QStringLiteral("配置文件/key.ini"), QByteArray("\x7b\0\0\0", 4));
        ship(QStringLiteral("User/海边日落.jpg"), "picture");
        ship(QStringLiteral("fonts/fonts.conf"), "<fontconfig/>");
        // A copy of the program folder ships the program itself: never copied.
        ship(QStringLiteral("pelorix"), "program");
        ship(QStringLiteral("libpelorix-browser.so"), "library");

        // The first fill copies Lock.ini, key.ini and the picture (3); fonts.conf, the program and
        // the library are not copied.
        auto result = programfolder::fillIn(shipped, working, QStringLiteral("1"));
        QCOMPARE(result.copied, 3);
        QCOMPARE(result.failed, 0);
        QCOMPARE(read(QStringLiteral("User/海边日落.jpg")), QByteArray("picture"));
        QCOMPARE(read(QStringLiteral("fonts/fonts.conf")), QByteArray("<missing>"));
        QCOMPARE(read(QStringLiteral("pelorix")), QByteArray("<missing>"));
        QCOMPARE(read(QStringLiteral("libpelorix-browser.so")), QByteArray("<missing>"));
        // Folders the program needs, such as 壁纸 and 配置文件/Application, are created even though
        // nothing shipped is in them.
        QVERIFY(QFileInfo(working + QStringLiteral("/壁纸")).isDir());
        QVERIFY(QFileInfo(working + QStringLiteral("/配置文件/Application")).isDir());
        // The copied key file is not readable by group or others.
        QCOMPARE(QFileInfo(working + QStringLiteral("/配置文件/key.ini")).permissions()
                         & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

        // The user's settings and removals, then a start of the same version.
        QVERIFY(config::writeLine(working + QStringLiteral("/配置文件/Lock.ini"),
                                  QStringLiteral("1")));
        QVERIFY(QFile::remove(working + QStringLiteral("/User/海边日落.jpg")));
        // The same version is skipped as a whole, so the removed picture is not brought back.
        result = programfolder::fillIn(shipped, working, QStringLiteral("1"));
        QVERIFY(result.skipped);
        QCOMPARE(read(QStringLiteral("User/海边日落.jpg")), QByteArray("<missing>"));

        // An upgrade that ships one more file.
        ship(QStringLiteral("配置文件/Update.ini"), "1\r\n");
        // Version 2 copies the new Update.ini and the picture the user removed (2), and leaves the
        // user's Lock.ini as written.
        result = programfolder::fillIn(shipped, working, QStringLiteral("2"));
        QCOMPARE(result.copied, 2);
        QCOMPARE(read(QStringLiteral("配置文件/Lock.ini")), QByteArray("1\r\n"));
        QCOMPARE(read(QStringLiteral("配置文件/Update.ini")), QByteArray("1\r\n"));
        QCOMPARE(read(QStringLiteral("User/海边日落.jpg")), QByteArray("picture"));
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
