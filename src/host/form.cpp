#include "form.h"

#include "accessible.h"
#include "elements.h"
#include "fadeeffect.h"
#include "screen.h"
#include "units.h"

#include <QPainter>

namespace host {

namespace {
// A hairline round a form, over its controls, that follows its size.
class FormEdge final : public QWidget
{
public:
    FormEdge(QWidget *surface, const QColor &colour)
        : QWidget(surface)
        , m_colour(colour)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(surface->rect());
        surface->installEventFilter(this);
        show();
        raise();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(m_colour);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_colour;
};
} // namespace

Form::Form(Screen &screen, FormDesign design)
    : m_screen(screen)
    , m_design(std::move(design))
{
    m_screen.registerForm(this);
}

Form::~Form()
{
    m_screen.unregisterForm(this);
    // Subclass elements are gone by now (members die before the base).
    if (m_loaded) {
        m_self.reset();
        delete m_surface;
    }
}

void Form::load()
{
    if (m_loaded || m_loading)
        return;
    m_loading = true;
    m_self = std::make_unique<PictureBox>(&m_screen, m_design.background);
    m_surface = m_self->widget();
    m_self->surface()->setOpaqueWhenFilled(true);
    m_surface->hide();
    m_surface->setObjectName(m_design.name);
    // A screen reader names the window by its name.
    describe(*m_self, QAccessible::Window, m_design.name);

    double w = m_design.width;
    double h = m_design.height;
    double l = m_design.left;
    double t = m_design.top;
    switch (m_design.start) {
    case StartPosition::Manual:
        break;
    case StartPosition::CenterScreen:
    case StartPosition::CenterOwner:
        l = std::floor((m_screen.widthTwips() - w) / 2);
        t = std::floor((m_screen.heightTwips() - h) / 2);
        break;
    case StartPosition::Maximized:
        l = 0;
        t = 0;
        w = m_screen.widthTwips();
        h = m_screen.heightTwips();
        break;
    }
    m_geometry = QRectF(l, t, w, h);
    m_visible = false;
    m_layered = false;
    m_topmost = false;
    m_opacity = -1;
    m_effect = nullptr;
    applyGeometry();
    m_loaded = true;
    createElements(m_surface);
    m_loading = false;
    loaded();
}

void Form::show()
{
    // While the screen is locked a window shown by a timer, a late answer
    // or a control that the lock let act stays as it is: not loaded, or
    // hidden until the login.
    if (m_screen.lock().holdsBack(this))
        return;
    load();
    if (!m_loaded)
        return;
    const bool wasVisible = m_visible;
    m_visible = true;
    applyVisibility();
    // A layered form about to fade in draws itself once now, as its caller
    // filled it, before its first step (a large window's first step would
    // otherwise draw it whole).
    if (!wasVisible && m_effect)
        m_effect->takeStill();
    m_screen.raiseForm(this);
    if (takesKeys())
        m_screen.formShown(this);
    if (!wasVisible)
        shown();
}

void Form::hide()
{
    if (!m_loaded)
        return;
    m_screen.formHiding(this);
    m_visible = false;
    applyVisibility();
    m_screen.formHidden(this);
}

void Form::unload()
{
    if (!m_loaded)
        return;
    m_screen.formHiding(this);
    m_loaded = false;
    m_visible = false;
    m_topmost = false;
    destroyElements();
    QWidget *surface = m_surface;
    m_self.reset();
    m_surface = nullptr;
    m_effect = nullptr;
    surface->hide();
    // Unloads often happen inside one of the form's own event handlers.
    surface->deleteLater();
    m_screen.formHidden(this);
}

bool Form::isDrawn() const { return isVisible() && (!m_layered || m_opacity > 0); }

double Form::left()
{
    load();
    return m_geometry.left();
}

double Form::top()
{
    load();
    return m_geometry.top();
}

double Form::width()
{
    load();
    return m_geometry.width();
}

double Form::height()
{
    load();
    return m_geometry.height();
}

QRectF Form::geometry()
{
    load();
    return m_geometry;
}

void Form::setLeft(double left) { setGeometry(left, top(), width(), height()); }

void Form::setTop(double top) { setGeometry(left(), top, width(), height()); }

void Form::setWidth(double width) { setGeometry(left(), top(), width, height()); }

void Form::setHeight(double height) { setGeometry(left(), top(), width(), height); }

void Form::move(double left, double top) { setGeometry(left, top, width(), height()); }

void Form::setGeometry(double left, double top, double width, double height)
{
    load();
    m_geometry = QRectF(left, top, std::max(width, 0.0), std::max(height, 0.0));
    applyGeometry();
}

void Form::applyGeometry()
{
    if (!m_surface)
        return;
    const int x = twipsToPixels(m_geometry.left());
    const int y = twipsToPixels(m_geometry.top());
    const int r = twipsToPixels(m_geometry.right());
    const int b = twipsToPixels(m_geometry.bottom());
    m_surface->setGeometry(x, y, std::max(r - x, 0), std::max(b - y, 0));
}

void Form::makeLayered()
{
    load();
    if (m_layered)
        return;
    m_layered = true;
    applyVisibility();
}

void Form::setOpacity(int alpha)
{
    load();
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == m_opacity)
        return;
    m_opacity = alpha;
    if (fadeByColour(alpha)) {
        applyVisibility();
        return;
    }
    PictureSurface *surface = m_self->surface();
    // A form that shows nothing but its own background and picture (the
    // lock cover rolling up) paints itself with the opacity, straight onto
    // the screen; one with controls is drawn through an effect.
    const auto children = m_surface->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const bool bare = surface->paintsOneLayer()
            && std::none_of(children.begin(), children.end(),
                            [this](const QWidget *w) { return w->isVisibleTo(m_surface); });
    if (alpha >= 255 || bare) {
        // Full opacity: no effect, so live surfaces render and take input.
        if (m_effect) {
            m_surface->setGraphicsEffect(nullptr);
            m_effect = nullptr;
        }
        surface->setPaintOpacity(alpha / 255.0);
    } else {
        surface->setPaintOpacity(1.0);
        if (!m_effect)
            installEffect();
        else
            clearOpaquePainting();
        m_effect->setOpacity(alpha / 255.0);
    }
    applyVisibility();
}

void Form::setContentAnchored(bool anchored)
{
    m_contentAnchored = anchored;
    if (m_effect)
        m_effect->setContentAnchored(anchored);
}

void Form::clearOpaquePainting()
{
    // Children that paint opaquely straight to the backing store skip a
    // parent's effect; clear the attribute so they fade with the form. A web
    // view makes its inner widget anew when it navigates, so this runs on
    // every fade step.
    const auto children = m_surface->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (child->testAttribute(Qt::WA_OpaquePaintEvent))
            child->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
}

void Form::installEffect()
{
    clearOpaquePainting();
    m_effect = new FadeEffect(m_surface);
    m_effect->setContentAnchored(m_contentAnchored);
    m_surface->setGraphicsEffect(m_effect);
}

void Form::applyVisibility()
{
    if (!m_surface)
        return;
    m_surface->setVisible(m_visible && (!m_layered || m_opacity >= 0));
}

void Form::screenResized()
{
    if (!m_loaded)
        return;
    if (m_design.start == StartPosition::Maximized) {
        setGeometry(0, 0, m_screen.widthTwips(), m_screen.heightTwips());
        return;
    }
    // At least its top part (a title bar) stays on the screen.
    constexpr double kReach = 600;
    const double right = m_screen.widthTwips() - std::min(width(), kReach);
    const double bottom = m_screen.heightTwips() - std::min(height(), kReach);
    move(std::clamp(left(), std::min(0.0, right), std::max(0.0, right)),
         std::clamp(top(), 0.0, std::max(0.0, bottom)));
}

void Form::setEdge(const QColor &colour)
{
    load();
    new FormEdge(m_surface, colour);
}

void Form::setTopmost(bool topmost)
{
    load();
    m_topmost = topmost;
    m_screen.topmostChanged(this);
}

void Form::setEnabled(bool enabled)
{
    load();
    m_surface->setEnabled(enabled);
}

bool Form::isEnabled()
{
    load();
    return m_surface->isEnabled();
}

PictureBox &Form::self()
{
    load();
    return *m_self;
}

QWidget *Form::surface()
{
    load();
    return m_surface;
}

} // namespace host
