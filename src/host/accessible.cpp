#include "accessible.h"

#include "element.h"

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
        if (actsOn(role()))
            s.focusable = true;
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (actsOn(role()))
            names.prepend(widget()->property(kChecked).isValid() ? toggleAction() : pressAction());
        return names;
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

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace host
