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
