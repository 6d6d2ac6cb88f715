#include "elements.h"

#include "accessible.h"
#include "lock.h"
#include "units.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace host {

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

} // namespace host

#include "controls.moc"
