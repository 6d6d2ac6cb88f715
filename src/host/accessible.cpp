#include "accessible.h"

#include "element.h"
#include "lock.h"
#include "screen.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

namespace host {

namespace {

const char *const kRole = "pelorix-role";
const char *const kChecked = "pelorix-checked";

bool actsOn(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::Link:
    case QAccessible::CheckBox:
    case QAccessible::PageTab:
    case QAccessible::ListItem:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

// What a screen reader finds inside a widget: the children that are shown.
// A hidden window, and the controls a window hides, are not there to be
// read or pressed.
QWidgetList shownChildren(const QWidget *parent, bool formsOnly = false)
{
    QWidgetList list;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || w->isHidden())
            continue;
        if (formsOnly && !w->property(kRole).isValid())
            continue;
        list.append(w);
    }
    return list;
}

QAccessibleInterface *childOf(const QWidget *parent, int index, bool formsOnly = false)
{
    const QWidgetList list = shownChildren(parent, formsOnly);
    return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index))
                                             : nullptr;
}

int indexIn(const QWidget *parent, const QAccessibleInterface *child, bool formsOnly = false)
{
    if (!child)
        return -1;
    auto *w = qobject_cast<QWidget *>(child->object());
    return w ? int(shownChildren(parent, formsOnly).indexOf(w)) : -1;
}

// The screen: its windows that are shown, none that the lock or a close
// has hidden.
class ScreenAccessible final : public QAccessibleWidget
{
public:
    explicit ScreenAccessible(QWidget *screen)
        : QAccessibleWidget(screen, QAccessible::Client)
    {
    }
    int childCount() const override { return int(shownChildren(widget(), true).size()); }
    QAccessibleInterface *child(int index) const override { return childOf(widget(), index, true); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return indexIn(widget(), child, true);
    }
};

// A described element as a screen reader sees it: its role, name, state
// and, for a control, the press (and toggle) it offers.
class ElementAccessible final : public QAccessibleWidget
{
public:
    explicit ElementAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Role(widget->property(kRole).toInt()))
    {
    }
    // Read each time: a window may change it (a dialog's role).
    QAccessible::Role role() const override
    {
        return QAccessible::Role(widget()->property(kRole).toInt());
    }
    QString text(QAccessible::Text t) const override
    {
        // A label named by nothing else is named by what it shows.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (auto *label = qobject_cast<QLabel *>(widget()))
                return label->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const QVariant checked = widget()->property(kChecked);
        if (checked.isValid()) {
            s.checkable = true;
            s.checked = checked.toBool();
        }
        if (actsOn(role())) {
            s.focusable = true;
            // A control that cannot act now (hidden, or behind the lock)
            // says so.
            if (!mayAct(widget()))
                s.disabled = true;
        }
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (actsOn(role()) && mayAct(widget()))
            names.prepend(widget()->property(kChecked).isValid() ? toggleAction() : pressAction());
        return names;
    }
    int childCount() const override { return int(shownChildren(widget()).size()); }
    QAccessibleInterface *child(int index) const override { return childOf(widget(), index); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return indexIn(widget(), child);
    }
    void doAction(const QString &name) override
    {
        if (actsOn(role()) && (name == pressAction() || name == toggleAction()))
            Element::activateWidget(widget());
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Only the kinds of widget an element is made of; others may be asked
    // about while they are still being built.
    if (className != QLatin1String("QWidget") && className != QLatin1String("host::ElementLabel")
        && className != QLatin1String("QLabel"))
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(kRole).isValid())
        return new ElementAccessible(widget);
    if (auto *screen = dynamic_cast<Screen *>(object))
        return new ScreenAccessible(screen);
    return nullptr;
}

} // namespace

void describe(Element &element, QAccessible::Role role, const QString &name,
              const QString &description)
{
    QWidget *w = element.widget();
    if (!w)
        return;
    // A text box keeps Qt's own accessibility (editable text, a password
    // field) and is only named.
    if (!qobject_cast<QLineEdit *>(w)) {
        w->setProperty(kRole, int(role));
        // A label told Qt of its text while it was made, and Qt keeps what
        // it then took it for (plain text): let that go, so it is asked anew.
        if (qobject_cast<QLabel *>(w))
            if (QAccessibleInterface *old = QAccessible::queryAccessibleInterface(w))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    }
    w->setAccessibleName(name);
    w->setAccessibleDescription(description);
    if (actsOn(role))
        w->setFocusPolicy(Qt::TabFocus);
}

void describe(std::initializer_list<Described> table)
{
    for (const Described &d : table)
        describe(*d.element, d.role, d.name);
}

void name(QWidget *widget, const QString &name)
{
    if (widget)
        widget->setAccessibleName(name);
}

void setChecked(Element &element, bool checked)
{
    if (QWidget *w = element.widget()) {
        const QVariant old = w->property(kChecked);
        w->setProperty(kChecked, checked);
        if (old.isValid() && old.toBool() != checked && QAccessible::isActive()) {
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(w, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
}

bool isControl(const QWidget *widget)
{
    return widget && actsOn(QAccessible::Role(widget->property(kRole).toInt()))
            && widget->property(kRole).isValid();
}

void installAccessibility(QWidget *screen)
{
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    Q_UNUSED(installed);
    // Asked about while it was being made, the screen was taken for a
    // plain widget: let that go, so that it is asked anew.
    if (QAccessibleInterface *now = QAccessible::queryAccessibleInterface(screen);
        now && !dynamic_cast<ScreenAccessible *>(now))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(now));
}

} // namespace host
