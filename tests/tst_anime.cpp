// The anime timeline: its parse, the assistant window and the day sidebar on
// the manual clock with the sample timeline.
#include "apps/anime/animeassistant.h"
#include "browser/browserwindow.h"
#include "apps/anime/sidebar.h"
#include "bars/dock.h"
#include "bars/menubar.h"
#include "bars/statusbar.h"
#include "core/messagewindow.h"
#include "core/systemcommands.h"
#include "desktop/contextmenu.h"
#include "desktop/desktop.h"
#include "host/units.h"
#include "web/timeline.h"

#include "testmain.h"
#include "testshell.h"

#include <QLocale>
#include <QApplication>
#include <QTest>

using Site = SampleSites::Site;
using Mode = SampleSites::Mode;

namespace {

// Sample timeline of three days in unpadded "m-d" form: 2-4 with one episode, 2-5 with two
// episodes where the second has delay 1 and a delay_reason, and 2-6 with an empty episode list, so
// the tests can cover a middle day, a first day, a delayed entry and an empty day.
const char kTimeline[]
        = R"({"result":[{"date":"2-4","episodes":[{"delay":0,"delay_reason":"","pub_index":"第1话","pub_time":"10:00","season_id":11,"title":"甲"}]},)"
          R"({"date":"2-5","episodes":[{"delay":0,"delay_reason":"","pub_index":"第2话","pub_time":"18:00","season_id":21,"title":"乙"},)"
          R"({"delay":1,"delay_reason":"本周停更","pub_index":"第3话","pub_time":"19:30","season_id":22,"title":"丙"}]},)"
          R"({"date":"2-6","episodes":[]}]})";

} // namespace

// Drives the anime assistant and its day sidebar on the test shell's manual clock, checking the
// timeline parse, the tab captions, the sidebar's slide and fade, entry details, the browser
// hand-off and how a slow or failed fetch is handled.
class TestAnime final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;

    // Steps the clock until the timeline has arrived or failed.
    static bool arrived(TestShell &t, AnimeAssistant &a)
    {
        // The result of stepUntil is passed on, so false means the assistant was still loading
        // when stepUntil gave up; a failed fetch also ends loading and counts as arrived.
        return t.stepUntil([&] { return !a.timelineLoading(); });
    }
    // Shows the assistant, with its timeline, faded in.
    static bool open(TestShell &t, AnimeAssistant &a)
    {
        // Showing the assistant is what starts the timeline fetch.
        a.show();
        // The wait is recorded but not acted on yet, so the fade is waited out below even when the
        // fetch never ends.
        const bool ok = arrived(t, a);
        // 17 frames lets the fade-in finish before any click.
        t.advance(17 * kFrame);
        return ok;
    }

private Q_SLOTS:
    // Tab k shows today plus (k - 6) days, so tab 6 is today: for 2-5, tab 0 is six days back
    // across the month end (1-30) and tab 12 is 2-11; only tab 0 pads the day to two digits, as
    // the 2-11 row gives "2-05" while tab 2 gives "2-1".
    void tabDates_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("text");
        QTest::newRow("5 February, tab 0") << QDate(2026, 2, 5) << 0 << "1-30";
        QTest::newRow("5 February, tab 2") << QDate(2026, 2, 5) << 2 << "2-1";
        QTest::newRow("5 February, today") << QDate(2026, 2, 5) << 6 << "2-5";
        QTest::newRow("5 February, last") << QDate(2026, 2, 5) << 12 << "2-11";
        QTest::newRow("11 February, tab 0 has two day digits") << QDate(2026, 2, 11) << 0 << "2-05";
    }
    void tabDates()
    {
        QFETCH(QDate, today);
        QFETCH(int, tab);
        QFETCH(QString, text);
        QCOMPARE(web::tabDateText(today, tab), text);
    }

    // ParseTimeline scans the text between lo and hi with the lazy pattern "{.*?}", so each match
    // ends at the first closing brace; links are the base plus "/anime/" plus season_id.
    void parse()
    {
        const QString text = QString::fromUtf8(kTimeline);
        web::TimelineLists lists;
        // 2-5: its first piece runs from the day's brace to the end of its
        // first episode.
        web::DayRange r = web::dayRange(text, QDate(2026, 2, 5));
        // The 2-5 range holds two episodes; the delayed one reports its delay_reason in AnimeIndex
        // instead of its pub_index.
        web::ParseTimeline(text, QStringLiteral("{.*?}"), r.lo, r.hi, QStringLiteral("https://s"),
                           lists);
        QCOMPARE(lists.AnimeTitle, QStringList({"乙", "丙"}));
        QCOMPARE(lists.AnimeTime, QStringList({"18:00", "19:30"}));
        QCOMPARE(lists.AnimeIndex, QStringList({"第2话", "本周停更"}));
        QCOMPARE(lists.AnimeLink, QStringList({"https://s/anime/21", "https://s/anime/22"}));
        // A range without entries keeps the previous lists.
        r = web::dayRange(text, QDate(2026, 2, 6));
        // The 2-6 object has an empty episodes array, so nothing matches and the lists from 2-5
        // are left as they were: ParseTimeline does not clear them first.
        web::ParseTimeline(text, QStringLiteral("{.*?}"), r.lo, r.hi, QStringLiteral("https://s"),
                           lists);
        QCOMPARE(lists.AnimeTitle.size(), 2);
        // Junk never stops the parse.
        web::ParseTimeline(QStringLiteral("{no quotes here} {title\"}"), QStringLiteral("{.*?}"),
                           -50, 100, QStringLiteral("x"), lists);
        // Bounds outside the text (-50, and 100 past its end) and pieces without the expected
        // quotes add nothing and raise no failure.
        QCOMPARE(lists.AnimeTitle.size(), 2);
        // Checks the UTF-8 decoder against one of the sample titles.
        QCOMPARE(web::Utf8ToText(QByteArray("\xe4\xb9\x99")), QStringLiteral("乙"));
    }

    // Which titles a date's selection takes from a timeline.
    void daySelection_data()
    {
        // Each row pairs a timeline text with a date and the titles that date's range should
        // yield; an empty list means either no range or an empty day.
        QTest::addColumn<QString>("timeline");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("titles");
        const QString sample = QString::fromUtf8(kTimeline);
        QTest::newRow("a day between two others")
                << sample << QDate(2026, 2, 5) << QStringList{"乙", "丙"};
        QTest::newRow("the first day") << sample << QDate(2026, 2, 4) << QStringList{"甲"};
        QTest::newRow("a day with no episodes") << sample << QDate(2026, 2, 6) << QStringList{};
        QTest::newRow("a day before the timeline takes nothing")
                << sample << QDate(2026, 2, 1) << QStringList{};
        QTest::newRow("a day after the timeline takes nothing")
                << sample << QDate(2026, 2, 9) << QStringList{};
        // Here the 2-5 day is the last object, so its range has no following date to stop at.
        const QString gap = QStringLiteral(
                R"({"result":[{"date":"2-4","episodes":[{"pub_time":"1","season_id":1,"title":"甲"}]},)"
                R"({"date":"2-5","episodes":[{"pub_time":"2","season_id":2,"title":"乙"},)"
                R"({"pub_time":"3","season_id":3,"title":"丙"}]}]})");
        // With no next date, the range runs to the end of the text and takes both of its episodes.
        QTest::newRow("a day whose next date is absent runs to the end")
                << gap << QDate(2026, 2, 5) << QStringList{"乙", "丙"};
        // The dates 11-1, 1-10 and 1-11 each contain "1-1" as a substring, so a match on part of a
        // date would wrongly find 1-1.
        const QString january = QStringLiteral(
                R"({"result":[{"date":"11-1","episodes":[{"pub_time":"1","season_id":1,"title":"甲"}]},)"
                R"({"date":"1-10","episodes":[{"pub_time":"2","season_id":2,"title":"乙"}]},)"
                R"({"date":"1-11","episodes":[{"pub_time":"3","season_id":3,"title":"丙"}]}]})");
        // 1-1 must match a whole date only, so none of the three is taken.
        QTest::newRow("1-1 is not 11-1 or 1-10") << january << QDate(2027, 1, 1) << QStringList{};
        QTest::newRow("1-10 is itself") << january << QDate(2027, 1, 10) << QStringList{"乙"};
    }
    void daySelection()
    {
        QFETCH(QString, timeline);
        QFETCH(QDate, day);
        QFETCH(QStringList, titles);
        web::TimelineLists lists;
        const web::DayRange r = web::dayRange(timeline, day);
        // found is true only when the date exists in the timeline: every row with titles, plus
        // 2-6, which is present with no episodes; days outside the timeline and the 1-1 row give
        // false.
        QCOMPARE(r.found, !titles.isEmpty() || day == QDate(2026, 2, 6));
        // lo and hi are only used when the day was found.
        if (r.found)
            web::ParseTimeline(timeline, QStringLiteral("{.*?}"), r.lo, r.hi,
                               QStringLiteral("https://s"), lists);
        QCOMPARE(lists.AnimeTitle, titles);
    }

    // Tab 0 is captioned "m-dd" yet finds its day; each tab's date, not the
    // clock's, names the weekday; a day without entries never shows another
    // day's lines or details.
    void eachTabShowsItsOwnDay()
    {
        // Starting ten seconds before midnight on 2-11 lets the tabs be built on one day and then
        // checked after the clock has moved on to the next.
        TestShell::Options o;
        o.start = QDateTime(QDate(2026, 2, 11), QTime(23, 59, 50));
        TestShell t(o);
        t.sites().setAnimeTimeline(kTimeline);
        Shell &shell = t.build();
        AnimeAssistant &a = shell.window<AnimeAssistant>();
        QVERIFY(open(t, a));
        // Command2 is what opens the day sidebar.
        t.click(C(a).Command2, Qt::LeftButton, {400, 400});
        // 20000 ms from 23:59:50 crosses midnight, so the clock's date becomes 2-12 while the tabs
        // keep the dates they were built with.
        t.advance(20000); // past midnight
        QCOMPARE(shell.now().date(), QDate(2026, 2, 12));
        Sidebar &side = shell.window<Sidebar>();
        const auto choose = [&](int k) {
            // The tab index is converted to size_t before it is used as a subscript into the tab
            // container.
            t.click(*E(side).选项卡[size_t(k)], Qt::LeftButton, {150, 150});
            t.advance(1000);
        };
        const auto entries = [&] {
            QStringList lines;
            for (const auto &l : C(a).内容)
                lines << l->caption();
            return lines;
        };
        // Tab 0 is six days before 2-11, captioned "2-05", yet it must still find the timeline's
        // "2-5".
        choose(0);
        QCOMPARE(E(side).选项卡[0]->caption(), QStringLiteral("2-05"));
        // The date line is the tab caption, six spaces, then the weekday of the tab's date, not of
        // the clock's date.
        QCOMPARE(C(a).日期.caption(), QStringLiteral("2-05      星期四"));
        // Each entry line is the time, eight spaces, then the title.
        QCOMPARE(entries(), QStringList({"18:00        乙", "19:30        丙"}));
        choose(1);
        // Tab 1 is 2-6, which is unpadded and present in the timeline with no episodes.
        QCOMPARE(C(a).日期.caption(), QStringLiteral("2-6      星期五"));
        // An empty day replaces the lines with a single placeholder line, not the previous day's
        // entries.
        QCOMPARE(entries(), QStringList({"这一天没有番剧更新"}));
        t.click(*C(a).内容.front(), Qt::LeftButton, {150, 100});
        // Clicking that placeholder must not load the message window.
        QVERIFY(!shell.message().isLoaded());
        // Tab 12 from 2-11 is 2-17, a day missing from the timeline; it gets the same placeholder.
        choose(12); // 2-17, not in the timeline
        QCOMPARE(entries(), QStringList({"这一天没有番剧更新"}));
    }

    // Without the browser library an entry's play picture says so each
    // time, in the entry's own dialog; the assistant stays where it is.
    void aMissingBrowserLibraryChangesNothingElse()
    {
        TestShell::Options options;
        // A library folder that does not exist means the browser library cannot be loaded.
        options.libraryFolder = QStringLiteral("/nonexistent");
        TestShell t(options);
        Shell &shell = t.build();
        shell.window<Desktop>().show();
        AnimeAssistant &a = shell.window<AnimeAssistant>();
        QVERIFY(open(t, a));
        t.click(C(a).Command2, Qt::LeftButton, {400, 400});
        // Five 50 ms steps complete the slide-out.
        t.advance(5 * 50); // the sidebar slides out beside the assistant
        // Tab 6 is today's tab.
        t.click(*E(shell.window<Sidebar>()).选项卡[6], Qt::LeftButton, {150, 150});
        // Two rounds show that the failure message comes back on every attempt, not only the
        // first.
        for (int round = 0; round < 2; ++round) {
            t.click(*C(a).内容.front(), Qt::LeftButton, {150, 100});
            t.settleMessage();
            // Image2 in the message window is the entry's play picture.
            QVERIFY(E(shell.message()).Image2.isVisible());
            t.click(E(shell.message()).Image2, Qt::LeftButton, {200, 200});
            QCOMPARE(t.messageText(),
                     QStringLiteral("浏览器组件无法加载，请重新安装 Pelorix OS。"));
            QVERIFY(a.isVisible());
            // No browser object is created when the library fails to load.
            QVERIFY(!shell.browser());
        }
    }

    void chooseADayAndOpenAnEntry()
    {
        TestShell t;
        Shell &shell = t.build();
        shell.window<Desktop>().show();
        AnimeAssistant &a = shell.window<AnimeAssistant>();
        a.show();
        QVERIFY(arrived(t, a));
        // With the default sample sites the timeline text begins with a code field of 0.
        QVERIFY(a.timelineText().startsWith(QStringLiteral("{\"code\":0")));
        QVERIFY(a.isTopmost());
        t.advance(17 * kFrame);
        AnimeElements &c = C(a);
        // Before a day is chosen, the list shows only the hint line.
        QCOMPARE(c.内容.front()->caption(), AnimeAssistant::hint());
        t.click(*c.内容.front());
        QVERIFY(!shell.message().isLoaded()); // no day chosen yet

        // The assistant's starting left edge, used to check that the slide moves it out and back.
        const double start = a.left();
        t.click(c.Command2, Qt::LeftButton, {400, 400});
        Sidebar &side = shell.window<Sidebar>();
        QVERIFY(side.isVisible());
        // Right after the click the sidebar is shown at opacity 220, at the assistant's top-left
        // corner, with the same height, and one slide step already counted.
        QCOMPARE(side.opacity(), 220);
        QCOMPARE(side.geometry().topLeft(), QPointF(start, a.top()));
        QCOMPARE(side.height(), a.height());
        QCOMPARE(side.StepCounter, 1);
        // This test uses the real current date, so the tab captions are computed from it and not
        // fixed strings.
        const QDate today = QDate::currentDate();
        QCOMPARE(E(side).选项卡[0]->caption(), web::tabDateText(today, 0));
        QCOMPARE(E(side).选项卡[12]->caption(), web::tabDateText(today, 12));
        // Tabs are laid out 600 units apart, starting at 1005.
        QCOMPARE(E(side).选项卡[12]->top(), 1005 + 12 * 600.0);
        QList<int> opacities;
        for (int i = 0; i < 5; ++i) {
            t.advance(50);
            opacities << side.opacity();
        }
        // Over the five 50 ms steps the opacity goes to 225 and then falls by 15 each step, and
        // Timer1 stops once the slide is complete.
        QCOMPARE(opacities, QList<int>({225, 210, 195, 180, 165}));
        QVERIFY(!E(side).Timer1.enabled());
        // Each step moves the assistant right by 4995 / 10 = 499.5, so five steps move it 2497.5.
        QCOMPARE(a.left(), start + 5 * 4995 / 10.0);

        host::Label &todayTab = *E(side).选项卡[6];
        t.click(todayTab, Qt::LeftButton, {150, 150});
        const QString weekday
                = QLocale(QLocale::Chinese, QLocale::China).dayName(today.dayOfWeek());
        // The weekday name comes from the Chinese locale, matching the assistant's date line.
        QCOMPARE(c.日期.caption(), todayTab.caption() + QStringLiteral("      ") + weekday);
        // The parsed lists are kept in the shell's commands, so the test reads the expected
        // entries from the same place the assistant does.
        const web::TimelineLists &lists = shell.commands().anime;
        QVERIFY(lists.AnimeTitle.size() >= 2);
        // The first entry appears as soon as the day is chosen.
        QCOMPARE(c.内容.front()->caption(),
                 lists.AnimeTime[0] + QStringLiteral("        ") + lists.AnimeTitle[0]);
        // Later entries appear one every 100 ms, so n entries need 100 * (n - 1) ms more.
        t.advance(100 * (lists.AnimeTitle.size() - 1));
        QCOMPARE(a.entryCount(), lists.AnimeTitle.size());
        // Entry lines start at 1920 and are 500 units apart; Timer3 stops once the last one is
        // shown.
        QCOMPARE(c.内容.back()->top(), 1920 + 500.0 * (lists.AnimeTitle.size() - 1));
        QVERIFY(!E(side).Timer3.enabled());
        // The marker position is recorded as Shape1's top converted to a 16-bit integer.
        QCOMPARE(side.MarkerPosition, host::toInt16(E(side).Shape1.top()));

        // Clicking an entry: details in the message window, its link there.
        t.click(*c.内容[1], Qt::LeftButton, {150, 100});
        // The message window shows the title and the index on two lines, separated by CRLF.
        QCOMPARE(E(shell.message()).Label3.caption(),
                 lists.AnimeTitle[1] + QStringLiteral("\r\n") + lists.AnimeIndex[1]);
        QVERIFY(E(shell.message()).Image2.isVisible());
        // An entry's dialog shows the play picture and hides the confirm button.
        QVERIFY(!E(shell.message()).确认按钮.isVisible());
        // The clicked entry's index is remembered, here as 1.
        QCOMPARE(a.indexMark(), qint16(1));
        // The sidebar lost the focus: it slides back in six steps, and the
        // assistant stands where it began.
        QVERIFY(E(side).Timer2.enabled());
        // The slide back takes six 50 ms steps; after it the sidebar is unloaded and the assistant
        // is back at its start.
        t.advance(6 * 50);
        QVERIFY(!side.isLoaded());
        QCOMPARE(a.left(), start);

        // The message must have settled before its play picture reacts to the click.
        t.settleMessage();
        t.click(E(shell.message()).Image2, Qt::LeftButton, {200, 200});
        // Opening the link shows the browser window, hides the assistant and unloads the message
        // window.
        QVERIFY(shell.browser()->window().isVisible());
        QVERIFY(!a.isVisible());
        QVERIFY(!shell.message().isLoaded());
        // Page loading is not on the manual clock, so waitUntil polls for up to 20000 ms until the
        // first tab shows the entry's link.
        QVERIFY(waitUntil(
                [&] {
                    return dynamic_cast<BrowserWindow &>(*shell.browser())
                                   .webBrowser(0)
                                   .locationUrl()
                            == lists.AnimeLink[1];
                },
                20000));
        // The series page is shown as a page, not as its markup.
        QVERIFY(waitUntil(
                [&] {
                    // The page title shows the series page was rendered as a page.
                    return dynamic_cast<BrowserWindow &>(*shell.browser()).webBrowser(0).title()
                            == QStringLiteral("番剧");
                },
                20000));
    }

    // Focus going back and forth mid-slide turns the slide round: one timer
    // at a time, and the windows meet where they began.
    void slideTurnsRound()
    {
        TestShell t;
        Shell &shell = t.build();
        AnimeAssistant &a = shell.window<AnimeAssistant>();
        QVERIFY(open(t, a));
        const double start = a.left();
        // One slide step moves the assistant 499.5 units.
        const double step = 4995 / 10.0;
        Sidebar &side = shell.window<Sidebar>();
        t.click(C(a).Command2, Qt::LeftButton, {400, 400});
        t.advance(2 * 50);
        // After two steps out, a click on the assistant's title bar takes the focus from the
        // sidebar; Timer2 replaces Timer1, so only one slide runs at a time.
        t.click(a.titleBar(), Qt::LeftButton, {9000, 300}); // focus lost mid-slide
        QVERIFY(E(side).Timer2.enabled());
        QVERIFY(!E(side).Timer1.enabled());
        t.advance(50);
        // One step back from two steps out leaves the assistant one step from its start.
        QCOMPARE(a.left(), start + step);
        // Giving the focus back to the sidebar starts the outward slide again from where it
        // stands.
        t.click(side.self(), Qt::LeftButton, {4000, 200}); // and regained
        QVERIFY(E(side).Timer1.enabled());
        QVERIFY(!E(side).Timer2.enabled());
        t.advance(10 * 50);
        QVERIFY(!E(side).Timer1.enabled());
        // The outward slide stops at five steps from the start, however long the clock runs, with
        // the sidebar's right edge touching the assistant's left edge.
        QCOMPARE(a.left(), start + 5 * step);
        QCOMPARE(side.left() + side.width(), a.left());
        // Image1 closes the sidebar by sliding it back until it unloads.
        t.click(E(side).Image1);
        t.advance(10 * 50);
        QVERIFY(!side.isLoaded());
        QCOMPARE(a.left(), start);
        // Opened again after the body drag closed it mid-way: a full slide.
        t.click(C(a).Command2, Qt::LeftButton, {400, 400});
        t.advance(3 * 50);
        // Dragging the assistant's body closes the sidebar three steps into its slide.
        t.press(a.self(), Qt::LeftButton, {8000, 6000});
        t.moveTo(a.self(), {8300, 6000});
        t.release(a.self(), Qt::LeftButton, {8300, 6000});
        QVERIFY(!side.isLoaded());
        const double here = a.left();
        t.click(C(a).Command2, Qt::LeftButton, {400, 400});
        t.advance(10 * 50);
        // Reopening after that runs a full five-step slide from the assistant's new place, not the
        // two steps that were left.
        QCOMPARE(a.left(), here + 5 * step);
    }

    // The day sidebar slides back whenever it loses the focus: a click on
    // anything else, a bar or a menu as much as a window.
    void slidesBackOnAClickElsewhere_data()
    {
        // Each row names one place to click once the sidebar is out; the last branch below covers
        // the context menu.
        QTest::addColumn<QString>("where");
        for (const char *where :
             {"the desktop", "the dock's background", "the status bar", "the bar's menu button",
              "the menu bar's panel", "the context menu"})
            QTest::newRow(where) << QString::fromUtf8(where);
    }
    void slidesBackOnAClickElsewhere()
    {
        QFETCH(QString, where);
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        // The menu bar's panel and the context menu must be open before the assistant is shown so
        // they can be clicked later; the panel is given 20 frames to open.
        if (where == QLatin1String("the menu bar's panel")) {
            t.click(E(shell.window<StatusBar>()).Menu, Qt::LeftButton, {240, 240});
            t.advance(20 * kFrame);
        } else if (where == QLatin1String("the context menu")) {
            t.click(shell.window<Desktop>().self(), Qt::RightButton, {22000, 12000});
        }
        AnimeAssistant &a = shell.window<AnimeAssistant>();
        QVERIFY(open(t, a));
        a.move(2000, 1500);
        Sidebar &side = shell.window<Sidebar>();
        t.click(C(a).Command2, Qt::LeftButton, {400, 400});
        // Eight 50 ms steps are more than the five-step slide, so Timer1 has stopped before the
        // click elsewhere.
        t.advance(8 * 50);
        QVERIFY(side.isLoaded());
        QVERIFY(!E(side).Timer1.enabled());
        if (where == QLatin1String("the desktop"))
            t.click(shell.window<Desktop>().self(), Qt::LeftButton, {22000, 12000});
        else if (where == QLatin1String("the dock's background"))
            t.click(shell.window<Dock>().self(), Qt::LeftButton, {150, 600});
        else if (where == QLatin1String("the status bar"))
            t.click(shell.window<StatusBar>().self(), Qt::LeftButton, {9000, 200});
        else if (where == QLatin1String("the bar's menu button"))
            t.click(E(shell.window<StatusBar>()).Menu, Qt::LeftButton, {240, 240});
        else if (where == QLatin1String("the menu bar's panel"))
            t.click(shell.window<MenuBar>().self(), Qt::LeftButton, {360, 300});
        else
            t.click(shell.window<ContextMenu>().self(), Qt::LeftButton, {2600, 580});
        // A click on any of these places starts the slide back with Timer2.
        QVERIFY(E(side).Timer2.enabled());
        t.advance(10 * 50);
        QVERIFY(!side.isLoaded());
    }

    // 选择日期 by the keyboard: Enter or Space opens the day sidebar, and
    // the keys go with it.
    void chooseADayByKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void chooseADayByKeys()
    {
        QFETCH(int, key);
        TestShell t;
        Shell &shell = t.build();
        AnimeAssistant &a = shell.window<AnimeAssistant>();
        QVERIFY(open(t, a));
        // Focus is placed on Command2 as Tab would place it, so the key press goes to that button.
        C(a).Command2.widget()->setFocus(Qt::TabFocusReason);
        // Space also carries its text, " ", while Return is sent without text.
        t.key(key, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        t.advance(8 * 50);
        Sidebar &side = shell.window<Sidebar>();
        QVERIFY(side.isVisible());
        // The sidebar becomes the active form, so later keys go to it.
        QCOMPARE(t.screen().activeForm(), &side);
        // Tab reaches the day tabs; Enter on one shows its day.
        QWidget *focus = nullptr;
        // Up to 20 Tab presses are allowed to reach tab 7; the loop stops as soon as it has the
        // focus.
        for (int i = 0; i < 20; ++i) {
            t.key(Qt::Key_Tab);
            focus = QApplication::focusWidget();
            if (focus == E(side).选项卡[7]->widget())
                break;
        }
        QCOMPARE(focus, E(side).选项卡[7]->widget());
        t.key(Qt::Key_Return);
        // Return on a focused tab chooses its day, just as a click does.
        QVERIFY(C(a).日期.caption().startsWith(E(side).选项卡[7]->caption()));
    }

    void dragsAndClosing()
    {
        TestShell t;
        Shell &shell = t.build();
        AnimeAssistant &a = shell.window<AnimeAssistant>();
        QVERIFY(open(t, a));
        t.click(C(a).Command2, Qt::LeftButton, {400, 400});
        t.advance(5 * 50);
        // The title bar drag keeps the sidebar; the body drag closes it.
        t.press(a.titleBar(), Qt::LeftButton, {6000, 300});
        t.moveTo(a.titleBar(), {6300, 300});
        t.release(a.titleBar(), Qt::LeftButton, {6000, 300});
        QVERIFY(shell.window<Sidebar>().isLoaded());
        // A drag on the body unloads the sidebar as soon as the mouse moves, before the release.
        t.press(a.self(), Qt::LeftButton, {8000, 6000});
        t.moveTo(a.self(), {8300, 6000});
        QVERIFY(!shell.window<Sidebar>().isLoaded());
        t.release(a.self(), Qt::LeftButton, {8000, 6000});
        // The sidebar loads again on the same click.
        t.click(C(a).Command2, Qt::LeftButton, {400, 400});
        QVERIFY(shell.window<Sidebar>().isLoaded());
        t.advance(5 * 50); // slid out: the close button is uncovered
        // The close button can only be clicked once the slide-out has uncovered it; after the fade
        // the assistant and the sidebar are both unloaded.
        t.click(a.closeButton());
        t.advance(17 * kFrame);
        QVERIFY(!a.isLoaded());
        QVERIFY(!shell.window<Sidebar>().isLoaded());
    }

    // A slow site never holds up the screen: the window fades in and the
    // clock ticks while the list says it is loading; a day chosen meanwhile
    // shows once the timeline is here.
    void slowSiteLoadsBesideTheScreen()
    {
        TestShell::Options o;
        // At noon on 2-11, tab 0 is 2-05, which finds the sample's 2-5.
        o.start = QDateTime(QDate(2026, 2, 11), QTime(12, 0, 0));
        TestShell t(o);
        t.sites().setAnimeTimeline(kTimeline);
        // The anime site answers only after the slow delay, so the timeline is still on its way
        // while the shell runs.
        t.sites().setSlowDelay(std::chrono::milliseconds(1500));
        t.sites().setMode(Site::Anime, Mode::Slow);
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        AnimeAssistant &a = shell.window<AnimeAssistant>();
        a.show();
        // The fetch is still under way right after show, and the list shows the loading line.
        QVERIFY(a.timelineLoading());
        QCOMPARE(C(a).内容.front()->caption(), AnimeAssistant::loadingText());
        const QString before = E(shell.window<StatusBar>()).时间.caption();
        // 2000 ms of manual clock pass while the answer is still pending.
        t.advance(2000); // the manual clock runs on; the answer is not here yet
        QVERIFY(a.timelineLoading());
        // The fade-in still completes and the status bar clock still changes while the fetch is
        // pending.
        QCOMPARE(a.opacity(), 255);
        QVERIFY(E(shell.window<StatusBar>()).时间.caption() != before);
        t.click(C(a).Command2, Qt::LeftButton, {400, 400});
        t.advance(5 * 50);
        // A day chosen while loading keeps the loading line.
        t.click(*E(shell.window<Sidebar>()).选项卡[0], Qt::LeftButton, {150, 150}); // 2-5
        QCOMPARE(C(a).内容.front()->caption(), AnimeAssistant::loadingText());
        QVERIFY(arrived(t, a));
        // Once the timeline arrives, the day chosen meanwhile is shown.
        QCOMPARE(C(a).内容.front()->caption(), QStringLiteral("18:00        乙"));
        // A second opening while one is on its way opens nothing twice.
        t.click(a.closeButton());
        t.advance(17 * kFrame);
        // The second show while a fetch is pending must not start another one.
        a.show();
        a.show();
        QVERIFY(a.timelineLoading());
        t.click(a.closeButton());
        t.advance(17 * kFrame);
        QVERIFY(!a.isLoaded());
        // Its late answer finds no window and is dropped.
        t.stepUntil([] { return false; }, 2500);
        QVERIFY(!a.isLoaded());
    }

    void failedFetchStaysUsable()
    {
        TestShell t;
        // The anime site cannot be reached, so the fetch fails.
        t.sites().setMode(Site::Anime, Mode::Unreachable);
        Shell &shell = t.build();
        AnimeAssistant &a = shell.window<AnimeAssistant>();
        QVERIFY(open(t, a));
        // A failed fetch leaves the timeline text empty and the list shows a failure line.
        QVERIFY(a.timelineText().isEmpty());
        QVERIFY(C(a).内容.front()->caption().contains(QStringLiteral("无法获取番剧时间表")));
        t.click(C(a).Command2, Qt::LeftButton, {400, 400});
        t.advance(5 * 50);
        t.click(*E(shell.window<Sidebar>()).选项卡[6], Qt::LeftButton, {150, 150});
        t.advance(500);
        // Choosing a day after a failed fetch shows only the failed-fetch line, as a single entry.
        QCOMPARE(C(a).内容.front()->caption(), AnimeAssistant::fetchFailedText());
        QCOMPARE(a.entryCount(), 1);
        t.click(*E(shell.window<Sidebar>()).选项卡[0], Qt::LeftButton, {150, 150});
        QCOMPARE(C(a).内容.front()->caption(), AnimeAssistant::fetchFailedText());
        // Clicking the failure line does not open the message window.
        t.click(*C(a).内容.front(), Qt::LeftButton, {150, 100});
        QVERIFY(!shell.message().isLoaded());
    }
};

PELORIX_TEST_MAIN(TestAnime)
#include "tst_anime.moc"
