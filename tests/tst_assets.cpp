// Every picture the windows carry: present, decodable and at its size.
#include "core/assets.h"
#include "core/imagestore.h"

#include "host/elements.h"
#include "host/fonts.h"

#include <QDirIterator>
#include <QFontInfo>
#include <QImageReader>
#include "testmain.h"

#include <QTest>

namespace {

// One expected picture: its name under ":/assets/", its size in pixels, and whether a double-size
// variant is compiled in too and must be checked alongside it.
struct Row
{
    const char *name;
    QSize size;
    bool twice = true; // also drawn at twice the pixels, as name@2x
};

QString twiceName(QString name)
{
    return name.insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
}

// The one list both data-driven tests read; as a function-local static it is built on the first
// call only, and the local sizes feed only that build.
const QList<Row> &table()
{
    const QSize button(32, 32);
    const QSize large(64, 64);
    static const QList<Row> rows = {
            {"close-button.png", button},
            {"close-button-hover.png", button},
            {"minimize-button.png", button},
            {"minimize-button-hover.png", button},
            {"message-close.png", button},
            {"message-close-hover.png", button},
            {"confirm-ring.png", large},
            {"cancel-sign.png", large},
            {"play-triangle.png", {26, 26}},
            {"switch-off.png", large},
            {"switch-on.png", large},
            {"wallpaper-0.jpg", {1920, 1080}},
            {"wallpaper-1.jpg", {1920, 1080}},
            {"desktop-design.jpg", {1920, 1080}},
            {"menu-glyph.png", button},
            {"icon-anime.png", {72, 72}},
            {"icon-store.png", {72, 72}},
            {"icon-weather.png", {72, 72}},
            {"login-key.png", button},
            {"padlock.png", button},
            {"power.png", button},
            {"dock-video.png", large},
            {"dock-browser.png", large},
            {"dock-settings.png", large},
            {"dock-files.png", large},
            {"context-menu.jpg", {668, 376}},
            {"numeral-three.png", {400, 300}},
            {"thumbnail-0.png", {200, 112}},
            {"thumbnail-1.png", {200, 112}},
            {"update-icon.png", large},
            {"film.png", {48, 48}},
            {"refresh.png", button},
            {"close-tab.png", button},
            {"sidebar-icon.png", large},
            {"banner-0.jpg", {501, 160}},
            {"banner-1.jpg", {501, 160}},
            {"banner-2.jpg", {501, 160}},
            {"anime-background.jpg", {780, 585}},
            {"weather-background.jpg", {4208, 2368}, false},
    };
    return rows;
}

} // namespace

class TestAssets final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void picture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        for (const Row &row : table()) {
            const QString name = QString::fromLatin1(row.name);
            QTest::newRow(row.name) << name << row.size;
            if (row.twice)
                QTest::newRow(qPrintable(twiceName(name))) << twiceName(name) << row.size * 2;
        }
    }
    void picture()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // Decoding the resource directly checks the file itself; the reader is kept so its
        // errorString explains a null image in the failure message.
        QImageReader reader(QStringLiteral(":/assets/") + name);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
        // The same name through assets::pixmap must give the same size, so the loader neither
        // scales the picture nor fails to find it.
        QCOMPARE(assets::pixmap(name).size(), size);
    }

    // The reverse check: every file compiled under ":/assets" must be in the table, and every
    // table entry must be compiled, so adding or removing a picture without updating the table
    // fails here.
    void everyCompiledPictureHasARow()
    {
        QStringList listed;
        for (const Row &row : table()) {
            listed << QString::fromLatin1(row.name);
            if (row.twice)
                listed << twiceName(QString::fromLatin1(row.name));
        }
        QDirIterator it(QStringLiteral(":/assets"));
        QStringList compiled;
        while (it.hasNext())
            compiled << it.next().mid(int(qstrlen(":/assets/")));
        // Both lists are sorted because the iterator's order is not the table's; a name listed
        // twice would also make them differ.
        compiled.sort();
        listed.sort();
        QCOMPARE(compiled, listed);
    }

    void designFontsResolveToNotoCjkSc_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("family");
        QTest::newRow("微软雅黑") << "微软雅黑"
                                  << "Noto Sans CJK SC";
        QTest::newRow("微软雅黑 Light") << "微软雅黑 Light"
                                        << "Noto Sans CJK SC";
        QTest::newRow("宋体") << "宋体"
                              << "Noto Serif CJK SC";
        QTest::newRow("新宋体") << "新宋体"
                                << "Noto Serif CJK SC";
    }
    void designFontsResolveToNotoCjkSc()
    {
        QFETCH(QString, design);
        QFETCH(QString, family);
        // Installed inside the test function, so every data row runs with the substitutions in
        // place before the family is resolved.
        host::installFontSubstitutions();
        // The test runs under a Japanese LANG: the mapping must not care.
        QCOMPARE(QFontInfo(host::designFont(design, 12)).family(), family);
    }

    void imageStorePositions()
    {
        // The store numbers its pictures from 1; sizes[i - 1] holds the size for index i, so
        // indices 1 to 6 are 32x32, 7 and 8 are 1920x1080 and 9 and 10 are 64x64.
        Imagestore store;
        const QSize sizes[] = {{32, 32}, {32, 32},     {32, 32},     {32, 32}, {32, 32},
                               {32, 32}, {1920, 1080}, {1920, 1080}, {64, 64}, {64, 64}};
        for (int i = 1; i <= Imagestore::kCount; ++i) {
            QCOMPARE(store.size(i), sizes[i - 1]);
            // Each picture carries the index it came from; other tests identify shown wallpapers
            // by this storeIndex.
            QCOMPARE(store.picture(i).storeIndex, i);
        }
        // Indices just outside the range, 0 and 11, give a null picture, as does an asset name
        // that does not exist.
        QVERIFY(store.picture(0).isNull());
        QVERIFY(store.picture(11).isNull());
        QVERIFY(assets::pixmap(QStringLiteral("no-such.png")).isNull());
    }
};

PELORIX_TEST_MAIN(TestAssets)
#include "tst_assets.moc"
