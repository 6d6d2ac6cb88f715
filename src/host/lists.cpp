/*
 * Implements a tab control and an icon-mode list view. The tab control's pages are child widgets
 * shown one at a time, and a QTabBar of headers can be laid over their top. setCurrentPage keeps
 * m_current, page visibility and the bar's index in step, and both callers and the bar's signal go
 * through it.
 */
#include "elements.h"

#include "units.h"

#include <QListWidget>
#include <QTabBar>

namespace host {

TabControl::TabControl(QWidget *parent, int pages)
    : Element(new QWidget(parent))
{
    for (int i = 0; i < pages; ++i) {
        auto *page = new QWidget(widget());
        page->setVisible(i == 0);
        m_pages.push_back(page);
    }
}

QWidget *TabControl::page(int index) const
{
    return index >= 0 && index < pageCount() ? m_pages[size_t(index)] : nullptr;
}

void TabControl::setCurrentPage(int index)
{
    if (index < 0 || index >= pageCount())
        return;
    // The change is noted before the loop, so the handler fires only on a real switch; choosing
    // the current page again still reapplies visibility and the bar's index.
    const bool changed = index != m_current;
    m_current = index;
    for (int i = 0; i < pageCount(); ++i)
        m_pages[size_t(i)]->setVisible(i == index);
    // The bar's currentChanged calls back into this method; by then m_current already equals
    // index, so the nested call neither fires the handler nor recurses.
    if (m_headers && m_headers->currentIndex() != index)
        m_headers->setCurrentIndex(index);
    if (changed) {
        // Copied before the call, so a handler that replaces onCurrentChanged does not replace the
        // function that is running.
        if (const auto h = onCurrentChanged)
            h(index);
    }
}

namespace {
// A tab's text marks its shortcut letter with "&": a caption shows "&" as
// typed only doubled.
QString headerText(QString caption)
{
    // Example: "R&D" becomes "R&&D", which the tab bar draws as R&D with no mnemonic.
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

QWidget *TabControl::addPage(const QString &caption)
{
    auto *page = new QWidget(widget());
    // A page added later takes the control's current size at once and starts hidden.
    page->setGeometry(widget()->rect());
    page->setVisible(false);
    m_pages.push_back(page);
    if (m_headers) {
        m_headers->addTab(headerText(caption));
        // Keeps the header row above the new page, which would otherwise be stacked over it as the
        // newest child.
        m_headers->raise();
    }
    return page;
}

void TabControl::removeLastPage()
{
    if (pageCount() <= 1)
        return;
    QWidget *page = m_pages.back();
    m_pages.pop_back();
    // After pop_back, pageCount() is the index of the removed page, which is its header's index
    // too.
    if (m_headers)
        m_headers->removeTab(pageCount());
    if (m_current >= pageCount())
        setCurrentPage(pageCount() - 1);
    // Deleted on return to the event loop rather than at once.
    page->hide();
    page->deleteLater();
}

void TabControl::setCaption(int index, const QString &caption)
{
    if (m_headers && index >= 0 && index < m_headers->count())
        m_headers->setTabText(index, headerText(caption));
}

QString TabControl::caption(int index) const
{
    if (!m_headers)
        return {};
    QString text = m_headers->tabText(index);
    // Undoes headerText: "R&&D" read from the bar comes back as "R&D".
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void TabControl::setHeaders(const QStringList &captions)
{
    if (!m_headers) {
        m_headers = new QTabBar(widget());
        m_headers->setExpanding(false);
        m_headers->setDrawBase(true);
        QObject::connect(m_headers, &QTabBar::currentChanged, m_headers,
                         [this](int index) { setCurrentPage(index); });
    }
    while (m_headers->count() > 0)
        m_headers->removeTab(0);
    for (const QString &caption : captions)
        m_headers->addTab(headerText(caption));
    m_headers->setCurrentIndex(m_current);
    geometryChanged();
    m_headers->raise();
}

void TabControl::geometryChanged()
{
    for (QWidget *page : m_pages)
        page->setGeometry(widget()->rect());
    // A control placed partly left of its window (the store's, by design)
    // keeps its row of tabs where the window shows it, the first one whole.
    if (m_headers) {
        // Example: a control at x = -40 that is 300 wide gets an inset of 40, so the tabs start at
        // the window's edge and span 260; at x >= 0 the inset is 0.
        const int inset = std::clamp(-widget()->x(), 0, widget()->width());
        m_headers->setGeometry(inset, 0, widget()->width() - inset, m_headers->sizeHint().height());
    }
}

ListView::ListView(QWidget *parent, QSize iconSize)
    : Element(new QListWidget(parent))
{
    QListWidget *l = list();
    l->setViewMode(QListView::IconMode);
    l->setIconSize(iconSize);
    // Each grid cell is the icon plus 64 pixels of width and 44 of height for the wrapped caption;
    // 48x48 icons give 112x92 cells.
    l->setGridSize(QSize(iconSize.width() + 64, iconSize.height() + 44));
    l->setResizeMode(QListView::Adjust);
    l->setMovement(QListView::Static);
    l->setWordWrap(true);
    l->setTextElideMode(Qt::ElideMiddle);
    l->setFrameShape(QFrame::NoFrame);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    setConsumesMouse(false);
    listenTo(l->viewport());
}

QListWidget *ListView::list() const { return static_cast<QListWidget *>(widget()); }

void ListView::addItem(const QString &text, const QPixmap &icon)
{
    auto *item = new QListWidgetItem(QIcon(icon), text);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    list()->addItem(item);
}

void ListView::setItemIcon(int index, const QPixmap &icon)
{
    if (QListWidgetItem *item = list()->item(index))
        item->setIcon(QIcon(icon));
}

int ListView::count() const { return list()->count(); }

QString ListView::itemText(int index) const
{
    const QListWidgetItem *item = list()->item(index);
    return item ? item->text() : QString();
}

QString ListView::currentText() const
{
    const QListWidgetItem *item = list()->currentItem();
    return item ? item->text() : QString();
}

// Returns -1 when no item is current, whatever currentRow would report then.
int ListView::currentIndex() const { return list()->currentItem() ? list()->currentRow() : -1; }

void ListView::setCurrentIndex(int index) { list()->setCurrentRow(index); }

} // namespace host
