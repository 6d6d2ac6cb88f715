#include "animeassistant.h"

#include "sidebar.h"
#include "host/accessible.h"
#include "core/browser.h"
#include "core/messagewindow.h"
#include "core/shell.h"
#include "core/systemcommands.h"

#include "net/http.h"

namespace {

void styleEntry(host::Label &entry)
{
    entry.setFont(host::designFont(QStringLiteral("微软雅黑"), 12));
    entry.setBackColor(QColor(255, 192, 192));
    entry.setAutoSize(true);
    entry.widget()->setCursor(Qt::PointingHandCursor);
    // Named by its text, whatever day it shows.
    host::describe(entry, QAccessible::ListItem, {});
}

} // namespace

AnimeElements::AnimeElements(QWidget *surface, Shell &)
    : Command2(surface, QStringLiteral("选择日期"))
    , 日期(surface)
{
    Command2.setGeometry(120, 1080, 855, 855);
    Command2.setFont(host::designFont(QStringLiteral("微软雅黑"), 9, true));
    日期.setGeometry(1440, 1200, 4050, 420);
    日期.setFont(host::designFont(QStringLiteral("微软雅黑"), 15.75, true));
    日期.setAutoSize(true);
    auto first = std::make_unique<host::Label>(surface, AnimeAssistant::hint());
    first->setGeometry(1560, 1920, 3360, 315);
    styleEntry(*first);
    first->adjustSize();
    内容.push_back(std::move(first));
}

ChromeSpec AnimeAssistant::design()
{
    ChromeSpec s
            = ChromeSpec::window(QStringLiteral("B站助手"), {11700, 8850}, {12015, 855}, 240, 720);
    s.design.start = host::StartPosition::CenterOwner;
    // The picture is a few pixels shorter than the window; the colour
    // under it matches its lower edge.
    s.design.background = QColor(236, 242, 255);
    s.drag = DragKind::PerWindow;
    s.titleColor = QColor(255, 255, 255, 0);
    s.backgroundPicture = QStringLiteral("anime-background.jpg");
    return s;
}

AnimeAssistant::AnimeAssistant(Shell &shell)
    : ChromeWindowOf<AnimeElements>(shell, design())
{
}

AnimeAssistant::~AnimeAssistant() = default;

void AnimeAssistant::wireContent(AnimeElements &elements)
{
    elements.Command2.onClick = [this] { shell().window<Sidebar>().show(); };
    wireEntry(*elements.内容.front(), 0);
    // The window body drags like the title bar, and closes the sidebar.
    chrome::wireWindowDrag(
            self(), *this, windowDrag(), [this](QPointF wanted) { return reachablePlace(wanted); },
            [this] { shell().window<Sidebar>().unload(); });
}

void AnimeAssistant::contentLoaded()
{
    setTopmost(true);
    // The whole timeline, once per opening. It arrives beside the screen,
    // which keeps drawing (the window fades in meanwhile); until then the
    // list says it is loading. A failed fetch leaves an empty text and says
    // so. Closing the window drops a late answer with the window's surface.
    strHtml.clear();
    m_loading = true;
    this->c().内容.front()->setCaption(loadingText());
    const QString address = shell().sites().anime + QStringLiteral("/web_api/timeline_global");
    const quint64 opening = ++m_opening;
    host::Http::fetchLater(QUrl(address), &m_transfers,
                           [this, opening](const host::Http::Result &r) {
                               // An answer for an earlier opening, or for a
                               // window closed since, is dropped.
                               if (opening == m_opening && isLoaded())
                                   timelineArrived(r);
                           });
}

void AnimeAssistant::timelineArrived(const host::Http::Result &r)
{
    m_loading = false;
    strHtml = r.ok ? web::Utf8ToText(r.body) : QString();
    host::Label &first = *this->c().内容.front();
    if (strHtml.isEmpty())
        first.setCaption(fetchFailedText());
    else
        first.setCaption(hint());
    // A day chosen while the timeline was on its way is shown now.
    shell().window<Sidebar>().timelineArrived();
}

void AnimeAssistant::fadeOutEnded() { shell().window<Sidebar>().unload(); }

void AnimeAssistant::showDay(const QString &title, const QString &firstLine)
{
    AnimeElements &c = this->c();
    c.日期.setCaption(title);
    host::Label &first = *c.内容.front();
    first.setVisible(true);
    first.setCaption(firstLine);
}

void AnimeAssistant::addEntry(const QString &text)
{
    AnimeElements &c = this->c();
    const host::Label &last = *c.内容.back();
    auto entry = std::make_unique<host::Label>(surface());
    entry->setGeometry(last.left(), last.top() + kEntryPitch, last.width(), last.height());
    styleEntry(*entry);
    entry->setVisible(true);
    wireEntry(*entry, int(c.内容.size()));
    entry->setCaption(text);
    c.内容.push_back(std::move(entry));
}

void AnimeAssistant::removeEntriesAfterFirst()
{
    AnimeElements &c = this->c();
    while (c.内容.size() > 1) {
        QWidget *w = c.内容.back()->widget();
        c.内容.pop_back();
        w->hide();
        w->deleteLater();
    }
}

int AnimeAssistant::entryCount() { return int(c().内容.size()); }

void AnimeAssistant::wireEntry(host::Label &entry, int index)
{
    entry.onMouseDown = host::onLeft([this, index] { entryPressed(index); });
}

void AnimeAssistant::entryPressed(int index)
{
    if (this->c().日期.caption().isEmpty())
        return;
    const web::TimelineLists &lists = shell().commands().anime;
    if (index >= lists.AnimeTitle.size())
        return;
    shell().message().showAnimeEntry(lists.AnimeTitle.at(index) + QStringLiteral("\r\n")
                                             + lists.AnimeIndex.value(index),
                                     [this] { return playEntry(); });
    IndexMark = qint16(index);
}

bool AnimeAssistant::playEntry()
{
    // Without the browser its notice stands in the dialog, and the
    // assistant stays as it is.
    Browser *browser = shell().browser();
    if (!browser)
        return false;
    hide();
    browser->window().show();
    const QStringList &links = shell().commands().anime.AnimeLink;
    if (IndexMark >= 0 && IndexMark < links.size())
        browser->browseFirstTab(links.at(IndexMark));
    return true;
}
