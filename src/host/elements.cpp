#include "elements.h"

#include "accessible.h"
#include "lock.h"
#include "units.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QPushButton>

namespace host {

PictureSurface::PictureSurface(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void PictureSurface::setPicture(const Picture &picture)
{
    // Assigning the same picture again must not cost a repaint.
    if (picture == m_picture)
        return;
    m_picture = picture;
    m_scaled = {};
    update();
}

void PictureSurface::setCoverArea(QSize area)
{
    if (area == m_coverArea)
        return;
    m_coverArea = area;
    m_scaled = {};
    update();
}

const QPixmap &PictureSurface::coverPixmap(QRect *part)
{
    // At the screen's device pixels, so a 4K screen gets a sharp picture.
    const double ratio = devicePixelRatioF();
    const QSize target = (QSizeF(m_coverArea) * ratio).toSize();
    const QPixmap &source = m_picture.pixmap;
    const QSize scaled = source.size().scaled(target, Qt::KeepAspectRatioByExpanding);
    const QRect crop(
            QPoint((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2),
            target);
    if (scaled == source.size()) {
        // Only cropped: drawn from the picture itself.
        m_scaled = {};
        *part = crop;
        return source;
    }
    // Scaled and cropped once per size and picture.
    if (m_scaled.size() != target)
        m_scaled
                = source.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).copy(crop);
    *part = m_scaled.rect();
    return m_scaled;
}

void PictureSurface::setBackColor(const QColor &color)
{
    if (color == m_back)
        return;
    m_back = color;
    updateOpaque();
    update();
}

void PictureSurface::setOpaqueWhenFilled(bool opaque)
{
    m_opaqueWhenFilled = opaque;
    updateOpaque();
}

void PictureSurface::setPaintOpacity(double opacity)
{
    if (opacity == m_paintOpacity)
        return;
    m_paintOpacity = opacity;
    updateOpaque();
    update();
}

bool PictureSurface::pictureCovers() const
{
    if (m_picture.isNull() || m_picture.pixmap.hasAlphaChannel())
        return false;
    const QSize drawn = m_coverArea.isEmpty() ? m_picture.pixmap.deviceIndependentSize().toSize()
                                              : m_coverArea;
    return drawn.width() >= width() && drawn.height() >= height();
}

bool PictureSurface::paintsOneLayer() const
{
    const bool back = m_back.isValid() && m_back.alpha() > 0;
    const bool border = m_border.isValid() && m_border.alpha() > 0;
    return !border && (m_picture.isNull() || !back || pictureCovers());
}

void PictureSurface::updateOpaque()
{
    // Qt never takes a widget with a graphics effect (a fading window) for
    // opaque, so this holds only while the window is drawn as it is.
    setAttribute(Qt::WA_OpaquePaintEvent,
                 m_opaqueWhenFilled && m_paintOpacity >= 1.0 && m_back.isValid()
                         && m_back.alpha() == 255);
}

void PictureSurface::setBorderColor(const QColor &color)
{
    m_border = color;
    update();
}

void PictureSurface::paintEvent(QPaintEvent *)
{
    if (m_paintOpacity <= 0.0)
        return;
    QPainter p(this);
    p.setOpacity(m_paintOpacity);
    // Under a picture that covers it all the background never shows; with
    // an opacity it would show through.
    if (m_back.isValid() && m_back.alpha() > 0 && (m_paintOpacity >= 1.0 || !pictureCovers()))
        p.fillRect(rect(), m_back);
    if (!m_picture.isNull()) {
        if (!m_coverArea.isEmpty()) {
            QRect part;
            const QPixmap &drawn = coverPixmap(&part);
            p.drawPixmap(QRectF(QPointF(0, 0), QSizeF(m_coverArea)), drawn, QRectF(part));
        } else
            p.drawPixmap(0, 0, m_picture.pixmap);
    }
    if (m_border.isValid() && m_border.alpha() > 0) {
        p.setPen(m_border);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

PictureBox::PictureBox(QWidget *parent, const QColor &back)
    : Element(new PictureSurface(parent))
{
    surface()->setBackColor(back);
}

void PictureBox::setPicture(const Picture &picture) { surface()->setPicture(picture); }

const Picture &PictureBox::picture() const { return surface()->picture(); }

void PictureBox::setBackColor(const QColor &color) { surface()->setBackColor(color); }

QColor PictureBox::backColor() const { return surface()->backColor(); }

namespace {
// A label of its own class, so that a label that acts as a control (a link,
// a page tab) is described by the system's accessibility and not taken for
// plain text by Qt's.
class ElementLabel final : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // A neighbour's repaint that reaches only the empty part of a
        // transparent label (the bar's time beside the date, each second)
        // has nothing of it to draw: skip laying its text out for that.
        if (!autoFillBackground() && !event->rect().contains(rect())
            && !event->region().intersects(inkBounds()))
            return;
        QLabel::paintEvent(event);
    }
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_inkFor.clear();
        QLabel::changeEvent(event);
    }

private:
    // Where the text can leave ink: its line box where the alignment puts
    // it, widened by half a line each way for overhangs. Anything that is
    // not one plain line of text counts as the whole label.
    QRect inkBounds() const
    {
        if (textFormat() != Qt::PlainText || wordWrap() || text().isEmpty() || frameWidth() > 0
            || !pixmap().isNull())
            return rect();
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        if (m_inkFor != text() || m_inkSize != size() || m_inkAlign != align
            || m_inkInset != margin() + std::max(indent(), 0)) {
            m_inkFor = text();
            m_inkSize = size();
            m_inkAlign = align;
            m_inkInset = margin() + std::max(indent(), 0);
            const QFontMetrics metrics = fontMetrics();
            const int spare = metrics.height() / 2 + m_inkInset;
            const QRect line = metrics.boundingRect(contentsRect(), int(align), text());
            m_ink = line.adjusted(-spare, -spare, spare, spare);
        }
        return m_ink;
    }

    mutable QString m_inkFor;
    mutable QSize m_inkSize;
    mutable Qt::Alignment m_inkAlign;
    mutable int m_inkInset = 0;
    mutable QRect m_ink;
};
} // namespace

Label::Label(QWidget *parent, const QString &caption)
    : Element(new ElementLabel(caption, parent))
{
    label()->setTextFormat(Qt::PlainText);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label()->setAutoFillBackground(false);
    applyPalette();
}

QLabel *Label::label() const { return static_cast<QLabel *>(widget()); }

QString Label::caption() const { return label()->text(); }

void Label::setCaption(const QString &caption)
{
    if (caption == label()->text())
        return;
    label()->setText(caption);
    fit();
}

void Label::setForeColor(const QColor &color)
{
    m_fore = color;
    applyPalette();
}

void Label::setBackColor(const QColor &color)
{
    m_back = color;
    applyPalette();
}

void Label::applyPalette()
{
    QPalette pal = label()->palette();
    pal.setColor(QPalette::WindowText, m_fore);
    pal.setColor(QPalette::Window, m_back);
    label()->setPalette(pal);
    label()->setAutoFillBackground(m_back.alpha() > 0);
}

void Label::setFont(const QFont &font)
{
    label()->setFont(font);
    fit();
}

QFont Label::font() const { return label()->font(); }

void Label::setAlignment(Qt::Alignment alignment)
{
    label()->setAlignment(alignment | Qt::AlignTop);
}

Qt::Alignment Label::alignment() const { return label()->alignment() & Qt::AlignHorizontal_Mask; }

void Label::setAutoSize(bool autoSize)
{
    // Takes effect with the next caption or font: the design size stays
    // until then, as with a host label.
    m_autoSize = autoSize;
}

void Label::setWordWrap(bool wordWrap)
{
    m_wordWrap = wordWrap;
    label()->setWordWrap(wordWrap);
    fit();
}

double Label::textWidth() const { return textWidth(label()->text()); }

double Label::textWidth(const QString &text) const
{
    return label()->fontMetrics().horizontalAdvance(text) * kTwipsPerPixel;
}

void Label::fit()
{
    if (!m_autoSize || m_fitting)
        return;
    m_fitting = true;
    if (m_wordWrap) {
        const int px = std::max(twipsToPixels(width()), 1);
        setHeight(label()->heightForWidth(px) * kTwipsPerPixel);
    } else {
        const QSize hint = label()->sizeHint();
        setGeometry(left(), top(), hint.width() * kTwipsPerPixel, hint.height() * kTwipsPerPixel);
    }
    m_fitting = false;
}

CommandButton::CommandButton(QWidget *parent, const QString &caption)
    : Element(new QPushButton(caption, parent))
{
    // A button like the system's others: Tab reaches it, and Enter or
    // Space (or a screen reader's press) is a click on it.
    describe(*this, QAccessible::Button, caption);
    // The button keeps its own pressed look; the handlers still hear it.
    setConsumesMouse(false);
}

void CommandButton::setFont(const QFont &font) { widget()->setFont(font); }

Shape::Shape(QWidget *parent, const QColor &border, const QColor &fill)
    : Element(new PictureSurface(parent))
{
    auto *s = static_cast<PictureSurface *>(widget());
    s->setBackColor(fill);
    s->setBorderColor(border);
}

void Shape::setBorderColor(const QColor &color)
{
    static_cast<PictureSurface *>(widget())->setBorderColor(color);
}

namespace {
// A line edit that can refuse an input method outright: Qt's own says
// yes to one whenever it can be edited, a password field too.
class ElementLineEdit final : public QLineEdit
{
    Q_OBJECT
public:
    explicit ElementLineEdit(QWidget *parent)
        : QLineEdit(parent)
    {
        connect(this, &QLineEdit::textChanged, this, &ElementLineEdit::keepOrRefuse);
    }
    bool inputMethod = true;
    // Set while the program itself puts text in.
    bool fromProgram = false;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        if (query == Qt::ImEnabled && !inputMethod)
            return false;
        return QLineEdit::inputMethodQuery(query);
    }

private:
    // A screen reader writes into a box without a key: a box that cannot be
    // used now (hidden, or behind the lock) keeps its text.
    void keepOrRefuse(const QString &text)
    {
        if (m_refusing)
            return;
        if (fromProgram || mayAct(this)) {
            m_kept = text;
            return;
        }
        m_refusing = true;
        setText(m_kept);
        m_refusing = false;
    }
    QString m_kept;
    bool m_refusing = false;
};
} // namespace

void TextBox::allowInputMethod(bool allow)
{
    auto *edit = static_cast<ElementLineEdit *>(widget());
    edit->inputMethod = allow;
    edit->setAttribute(Qt::WA_InputMethodEnabled, allow);
}

TextBox::TextBox(QWidget *parent)
    : Element(new ElementLineEdit(parent))
{
    edit()->setFrame(false);
    // Mouse handlers watch a box; it still places the caret and selects.
    setConsumesMouse(false);
}

QLineEdit *TextBox::edit() const { return static_cast<QLineEdit *>(widget()); }

QString TextBox::text() const { return edit()->text(); }

void TextBox::setText(const QString &text)
{
    auto *box = static_cast<ElementLineEdit *>(widget());
    box->fromProgram = true;
    box->setText(text);
    box->fromProgram = false;
}

void TextBox::setFont(const QFont &font) { edit()->setFont(font); }

void TextBox::setFocus() { edit()->setFocus(Qt::OtherFocusReason); }

namespace {
class LineSurface final : public QWidget
{
public:
    LineSurface(QWidget *parent, const QColor &color, double widthPx)
        : QWidget(parent)
        , color(color)
        , widthPx(widthPx)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QColor color;
    double widthPx;
    QLineF line; // local pixels

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color, widthPx, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(line);
    }
};
} // namespace

Line::Line(QWidget *parent, const QColor &color, double widthPx)
    : Element(new LineSurface(parent, color, widthPx))
    , m_widthPx(widthPx)
{
}

void Line::setPoints(double x1, double y1, double x2, double y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    const double pad = std::ceil(m_widthPx) * kTwipsPerPixel;
    const double left = std::min(x1, x2) - pad;
    const double top = std::min(y1, y2) - pad;
    setGeometry(left, top, std::abs(x2 - x1) + 2 * pad, std::abs(y2 - y1) + 2 * pad);
    auto *s = static_cast<LineSurface *>(widget());
    s->line = QLineF((x1 - left) / kTwipsPerPixel, (y1 - top) / kTwipsPerPixel,
                     (x2 - left) / kTwipsPerPixel, (y2 - top) / kTwipsPerPixel);
    s->update();
}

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
    const bool changed = index != m_current;
    m_current = index;
    for (int i = 0; i < pageCount(); ++i)
        m_pages[size_t(i)]->setVisible(i == index);
    if (m_headers && m_headers->currentIndex() != index)
        m_headers->setCurrentIndex(index);
    if (changed) {
        if (const auto h = onCurrentChanged)
            h(index);
    }
}

namespace {
// A tab's text marks its shortcut letter with "&": a caption shows "&" as
// typed only doubled.
QString headerText(QString caption)
{
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

QWidget *TabControl::addPage(const QString &caption)
{
    auto *page = new QWidget(widget());
    page->setGeometry(widget()->rect());
    page->setVisible(false);
    m_pages.push_back(page);
    if (m_headers) {
        m_headers->addTab(headerText(caption));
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
    if (m_headers)
        m_headers->removeTab(pageCount());
    if (m_current >= pageCount())
        setCurrentPage(pageCount() - 1);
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

int ListView::currentIndex() const { return list()->currentItem() ? list()->currentRow() : -1; }

void ListView::setCurrentIndex(int index) { list()->setCurrentRow(index); }

QFont designFont(const QString &family, double points, bool bold)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace host

#include "elements.moc"
