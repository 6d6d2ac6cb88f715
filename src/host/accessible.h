#pragma once

#include <QAccessible>
#include <QString>

#include <initializer_list>

class QWidget;

namespace host {

class Element;

// What a screen reader is told of an element, and how the keyboard reaches
// it. Each window names its controls in one table beside its elements.
struct Described
{
    Element *element;
    QAccessible::Role role;
    QString name;
};

// Gives the element a role and a name (and optionally a description). A
// control one acts on (button, link, switch, page tab, list item, menu
// item) takes the keyboard focus by Tab and is activated by Enter or
// Space, like a click.
void describe(Element &element, QAccessible::Role role, const QString &name,
              const QString &description = {});
void describe(std::initializer_list<Described> table);
// Names a widget that has Qt's own accessibility (a slider, a list, a
// button of Qt's).
void name(QWidget *widget, const QString &name);
// A switch's state, as a screen reader reads it.
void setChecked(Element &element, bool checked);
// Whether a widget is such a control.
bool isControl(const QWidget *widget);
// Installs the accessibility of described elements and of the screen.
void installAccessibility(QWidget *screen);

} // namespace host
