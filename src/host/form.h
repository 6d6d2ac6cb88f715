#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

// Tests look inside a window through this; no window of the system does.
struct Inspect;

namespace host {

class Screen;
class PictureBox;
class FadeEffect;

enum class StartPosition { Manual, CenterScreen, CenterOwner, Maximized };

struct FormDesign
{
    QString name;
    double width = 4800; // client size, twips
    double height = 3600;
    StartPosition start = StartPosition::CenterScreen;
    double left = 0; // for Manual
    double top = 0;
    QColor background = Qt::white;
};

// One window of the system. The object lives for the whole run; load()
// builds its elements in their design state, unload() destroys them. Member
// variables of subclasses survive unloads, elements do not.
class Form
{
public:
    Form(Screen &screen, FormDesign design);
    virtual ~Form();
    Q_DISABLE_COPY_MOVE(Form)

    const QString &name() const { return m_design.name; }
    Screen &screen() const { return m_screen; }

    void load();
    void show();
    void hide();
    void unload();
    bool isLoaded() const { return m_loaded; }
    bool isVisible() const { return m_loaded && m_visible; }
    // Whether a person can see it: visible and, when layered, given an opacity.
    bool isDrawn() const;

    double left();
    double top();
    double width();
    double height();
    QRectF geometry();
    void setLeft(double left);
    void setTop(double top);
    void setWidth(double width);
    void setHeight(double height);
    void move(double left, double top);
    void setGeometry(double left, double top, double width, double height);

    // Layered forms are drawn with an opacity; one with no opacity yet is not
    // drawn at all.
    void makeLayered();
    void setOpacity(int alpha);
    int opacity() const { return m_opacity; }
    bool isLayered() const { return m_layered; }
    // The form's content stays where it is when the form shrinks (a picture
    // drawn from the top left): a fade that shrinks it need not redraw it.
    void setContentAnchored(bool anchored);

    // A hairline of that colour round the form, over its controls, so that
    // it stands out from a window of its own colour beneath it. Made anew
    // with each load.
    void setEdge(const QColor &colour);

    void setTopmost(bool topmost);
    bool isTopmost() const { return m_topmost; }

    void setEnabled(bool enabled);
    bool isEnabled();

    // The form's own surface as an element (background events, picture).
    PictureBox &self();
    QWidget *surface();

    // Key preview: offered every key press while this form is active, before
    // the focused element sees it. Return true to consume it.
    virtual bool keyPreview(int keyCode, int shift)
    {
        Q_UNUSED(keyCode);
        Q_UNUSED(shift);
        return false;
    }
    virtual void deactivated() { }
    // Whether a click on the form brings it to the front of its layer. The
    // topmost bars and dialogs keep their order; a background (the desktop)
    // says no.
    virtual bool raisesOnClick() const { return !isTopmost(); }
    virtual void activated() { }
    // Whether the form takes the keyboard when it is shown or clicked. Bars
    // and menus do not: the window that had the keys keeps them.
    virtual bool takesKeys() const { return true; }
    // Esc closes a menu or panel that is open, whichever window has the
    // keys: true when the form closed itself.
    virtual bool dismiss() { return false; }
    // Forms whose controls Tab reaches after this form's own while it has
    // the keys (the desktop's bars, which never take the keys themselves).
    virtual std::vector<Form *> tabCompanions() { return {}; }
    // The screen's lock hid the form (true) or gives it back (false); what
    // runs on while nobody sees it (a video) waits.
    virtual void setAside(bool aside) { Q_UNUSED(aside); }
    // The screen took another size (a resolution, a turn, another screen):
    // a maximized form covers it again, any other is kept where it can be
    // reached; a form that lays itself out from the screen's size does so
    // again as it did at its load.
    virtual void screenResized();

protected:
    // Builds the elements in their design state on the given surface.
    virtual void createElements(QWidget *surface) = 0;
    virtual void destroyElements() = 0;
    // The form's load handler, run after the elements exist.
    virtual void loaded() { }
    // Run when show() makes a hidden form visible, after it is loaded.
    virtual void shown() { }
    // A form that can show itself at this opacity without being blended
    // (the boot, white over the black screen, turns its controls grey) does
    // so and says true; the screen then draws nothing else again.
    virtual bool fadeByColour(int alpha)
    {
        Q_UNUSED(alpha);
        return false;
    }

private:
    void applyGeometry();
    void applyVisibility();
    void installEffect();
    void clearOpaquePainting();

    Screen &m_screen;
    FormDesign m_design;
    std::unique_ptr<PictureBox> m_self;
    QWidget *m_surface = nullptr;
    FadeEffect *m_effect = nullptr;
    bool m_contentAnchored = false;
    QRectF m_geometry;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_visible = false;
    bool m_layered = false;
    bool m_topmost = false;
    int m_opacity = -1;
};

// A form whose elements live in one struct E, built from the surface and a
// context (the shell). e() loads the form first, so touching an element
// loads its form.
template<class E, class Context>
class FormOf : public Form
{
public:
    FormOf(Screen &screen, FormDesign design, Context &context)
        : Form(screen, std::move(design))
        , m_context(context)
    {
    }

protected:
    friend struct ::Inspect;
    // The form's own elements: other windows call its methods instead.
    E &e()
    {
        load();
        return *m_e;
    }
    Context &context() const { return m_context; }
    void createElements(QWidget *surface) override
    {
        m_e = std::make_unique<E>(surface, m_context);
        wire(*m_e);
    }
    void destroyElements() override { m_e.reset(); }
    // Connects the element handlers of a fresh element set.
    virtual void wire(E &) { }

private:
    Context &m_context;
    std::unique_ptr<E> m_e;
};

} // namespace host
