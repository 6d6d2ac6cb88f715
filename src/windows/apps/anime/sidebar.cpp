/*
 * Runs the day chooser beside the anime assistant. loaded() lays it over the assistant and builds
 * thirteen date tabs. Focus changes drive two 50 ms timers that slide the windows apart and back
 * together. A tab click parses that day's part of the timeline into the shell's shared anime
 * lists, and the third timer adds their entries to the assistant every 100 ms.
 */
#include "sidebar.h"

#include "animeassistant.h"
#include "host/accessible.h"
#include "host/framelog.h"
#include "core/assets.h"
#include "core/shell.h"
#include "core/systemcommands.h"
#include "web/timeline.h"

#include "host/units.h"

#include <QLocale>

using namespace std::chrono_literals;

namespace {
constexpr auto kSlideInterval = 50ms;
constexpr auto kEntryInterval = 100ms;
constexpr double kTabPitch = 600;
} // namespace

SidebarElements::SidebarElements(QWidget *surface, Shell &shell)
    : Timer1(shell.clock(), kSlideInterval, true)
    , Timer2(shell.clock(), kSlideInterval, false)
    , Timer3(shell.clock(), kEntryInterval, false)
    , Shape1(surface, QColor(240, 92, 150), QColor(255, 255, 255, 60))
    , Image1(surface)
{
    Shape1.setGeometry(1800, 840, 1335, 735);
    Image1.setGeometry(360, 360, 960, 960);
    Image1.setPicture(assets::picture(QStringLiteral("sidebar-icon.png")));
    Image1.widget()->setCursor(Qt::PointingHandCursor);
    host::describe(Image1, QAccessible::Button, QStringLiteral("收起"));
    auto first = std::make_unique<host::Label>(surface, QStringLiteral("开始"));
    first->setGeometry(2145, 1005, 690, 315);
    first->setFont(host::designFont(QStringLiteral("宋体"), 15.75, true));
    first->setAutoSize(true);
    first->adjustSize();
    选项卡.push_back(std::move(first));
}

Sidebar::Sidebar(Shell &shell)
    : FormOf(shell.screen(),
             {QStringLiteral("侧边栏"), 4995, 10005, host::StartPosition::Manual, 0, 0,
              QColor(250, 246, 250)},
             shell)
{
}

void Sidebar::wire(SidebarElements &e)
{
    e.Timer1.setHandler([this] { slideOutTick(); });
    e.Timer2.setHandler([this] { slideBackTick(); });
    e.Timer3.setHandler([this] { entryTick(); });
    // The icon closes the sidebar by starting the slide back.
    e.Image1.onClick = [this] { this->e().Timer2.setEnabled(true); };
}

void Sidebar::loaded()
{
    Shell &shell = context();
    SidebarElements &e = this->e();
    setTopmost(true);
    makeLayered();
    setOpacity(kOpacity);
    AnimeAssistant &anime = shell.window<AnimeAssistant>();
    setHeight(anime.height());
    setTop(anime.top());
    setLeft(anime.left());
    // Placed over the assistant, the windows stand together again, however
    // the last opening ended.
    StepCounter = 0;
    m_chosenTab = -1;
    const QDate today = shell.now().date();
    m_today = today;
    e.选项卡[0]->setCaption(web::tabDateText(today, 0));
    // Each of tabs 1 to 12 copies the geometry and font of the tab above and sits 600 lower: with
    // tab 0 at top 1005, tab 12 sits at 1005 + 12 × 600 = 8205.
    for (int i = 1; i < kTabs; ++i) {
        const host::Label &above = *e.选项卡.back();
        auto tab = std::make_unique<host::Label>(surface());
        tab->setGeometry(above.left(), above.top() + kTabPitch, above.width(), above.height());
        tab->setFont(above.font());
        tab->setAutoSize(true);
        tab->setCaption(web::tabDateText(today, i));
        tab->setVisible(true);
        e.选项卡.push_back(std::move(tab));
    }
    for (int k = 0; k < kTabs; ++k) {
        host::Label &tab = *e.选项卡[size_t(k)];
        tab.widget()->setCursor(Qt::PointingHandCursor);
        host::describe(tab, QAccessible::PageTab, {});
        tab.onClick = [this, k] { chooseTab(k); };
    }
    // Tab 6 is today, since tab k shows today − 6 + k days; it is drawn white on black.
    host::Label &today6 = *e.选项卡[6];
    today6.setBackColor(Qt::black);
    today6.setForeColor(Qt::white);
    e.Shape1.widget()->lower();
}

// The step counter says how far the windows stand apart: after step n the
// assistant stands n - 1 tenths of the width right of where it began. Only
// one slide runs at a time, and a slide turned round midway continues from
// where the windows stand, so they always meet where they started.
void Sidebar::activated()
{
    if (!isLoaded())
        return;
    e().Timer2.setEnabled(false);
    // A fresh slide starts at step 1, the together position; a count left midway by a slide back
    // is kept.
    if (StepCounter <= 0)
        StepCounter = 1;
    host::logAnimation("sidebar-slide", true);
    e().Timer1.setEnabled(true);
    // MarkerPosition is 0 until a tab is chosen; afterwards the marker returns to the last chosen
    // tab, since the field outlives the closing.
    if (MarkerPosition != 0)
        e().Shape1.setTop(MarkerPosition);
}

void Sidebar::deactivated()
{
    if (!isLoaded())
        return;
    e().Timer1.setEnabled(false);
    e().Timer2.setEnabled(true);
}

void Sidebar::slide(double step)
{
    AnimeAssistant &anime = context().window<AnimeAssistant>();
    anime.setLeft(anime.left() + step);
    setLeft(left() - step);
}

void Sidebar::slideOutTick()
{
    // Five ticks take the count from 1 to 6, moving each window half the sidebar's width, while
    // opacity falls from 225 to 165.
    if (StepCounter >= 6) {
        e().Timer1.setEnabled(false);
        return;
    }
    ++StepCounter;
    slide(width() / 10);
    makeLayered();
    setOpacity(255 - 15 * StepCounter);
    if (StepCounter >= 6) {
        e().Timer1.setEnabled(false);
        host::logAnimation("sidebar-slide", false);
    }
}

void Sidebar::slideBackTick()
{
    // From 6, five ticks slide back while the count falls from 5 to 1 and opacity from 100 to 20.
    // The sixth tick, at 0, only turns the window transparent and unloads it.
    --StepCounter;
    // The last step only fades: the windows already stand where they began.
    if (StepCounter > 0)
        slide(-width() / 10);
    makeLayered();
    setOpacity(20 * qMax<int>(StepCounter, 0));
    if (StepCounter <= 0) {
        StepCounter = 0;
        e().Timer2.setEnabled(false);
        unload();
    }
}

void Sidebar::timelineArrived()
{
    if (isLoaded() && m_chosenTab >= 0)
        chooseTab(m_chosenTab);
}

void Sidebar::chooseTab(int k)
{
    Shell &shell = context();
    SidebarElements &e = this->e();
    m_chosenTab = k;
    const host::Label &tab = *e.选项卡[size_t(k)];
    EntryCounter = 0;
    // Centres the marker on the tab, with the shape's height halved as an integer: a 315-high tab
    // at 1005 and a 735-high shape give 1005 + 157.5 − 367 = 795.5.
    const double shapeTop
            = tab.top() + tab.height() / 2 - double(host::toInt32(e.Shape1.height()) / 2);
    e.Shape1.setTop(shapeTop);
    MarkerPosition = host::toInt16(shapeTop);
    AnimeAssistant &anime = shell.window<AnimeAssistant>();
    const QDate day = tabDate(k);
    const QString title = tab.caption() + QStringLiteral("      ")
            + QLocale(QLocale::Chinese, QLocale::China).dayName(day.dayOfWeek());
    // A day shows its own entries or says it has none; an entry line never
    // keeps another day's text, and its details never another day's.
    web::TimelineLists &lists = shell.commands().anime;
    lists = {};
    const QString &timeline = anime.timelineText();
    const web::DayRange range = web::dayRange(timeline, day);
    if (range.found)
        web::ParseTimeline(timeline, QStringLiteral("{.*?}"), range.lo, range.hi,
                           shell.sites().animeWeb, lists);
    QString first;
    // Loading is tested first so a timeline still on its way, also empty, does not read as a
    // failed fetch.
    if (anime.timelineLoading())
        first = AnimeAssistant::loadingText();
    else if (timeline.isEmpty())
        first = AnimeAssistant::fetchFailedText();
    else if (lists.AnimeTitle.isEmpty())
        first = QStringLiteral("这一天没有番剧更新");
    else
        first = lists.AnimeTime.value(0) + QStringLiteral("        ") + lists.AnimeTitle.value(0);
    anime.showDay(title, first);
    anime.removeEntriesAfterFirst();
    e.Timer3.setEnabled(true);
}

void Sidebar::entryTick()
{
    Shell &shell = context();
    const web::TimelineLists &lists = shell.commands().anime;
    const int highest = int(lists.AnimeTitle.size()) - 1;
    // Zero or one entry leaves nothing to add, since the first entry already fills the first line.
    if (highest < 1) {
        e().Timer3.setEnabled(false);
        return;
    }
    const int j = ++EntryCounter;
    shell.window<AnimeAssistant>().addEntry(lists.AnimeTime.value(j) + QStringLiteral("        ")
                                            + lists.AnimeTitle.value(j));
    // With 4 titles, highest is 3, so three ticks add entries 1, 2 and 3 and the timer stops.
    // Choosing another tab midway resets the counter and restarts the additions.
    if (j >= highest)
        e().Timer3.setEnabled(false);
}
