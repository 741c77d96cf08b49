/*
 * Flattens a window's accessibility tree into a list that a test can loop over. accessTree starts
 * at the window's own interface and walkAccess adds each node before its children. The texts are
 * copies from the moment of the walk, but iface and widget point at live objects.
 */
#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QWidget>

// One node of a screen's accessibility tree, as assistive technology reads it.
struct AccessNode {
    QAccessibleInterface* iface;
    // Null for a node whose object is not a widget.
    QWidget* widget;
    QAccessible::Role role;
    QString name;
    QString description;
    QString value;
    QStringList actions;
    int depth;
};

// Every node under a window, depth first.
inline void walkAccess(QAccessibleInterface* iface, QList<AccessNode>& nodes, int depth = 0) {
    // A null child ends its branch; a window without an interface gives an empty list.
    if (!iface) return;
    const QStringList actions =
        iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList();
    nodes.append({iface, qobject_cast<QWidget*>(iface->object()), iface->role(),
                  iface->text(QAccessible::Name), iface->text(QAccessible::Description),
                  iface->text(QAccessible::Value), actions, depth});
    for (int i = 0; i < iface->childCount(); ++i) walkAccess(iface->child(i), nodes, depth + 1);
}

inline QList<AccessNode> accessTree(QWidget* window) {
    QList<AccessNode> nodes;
    walkAccess(QAccessible::queryAccessibleInterface(window), nodes);
    return nodes;
}

inline bool isInteractive(const AccessNode& node) {
    switch (node.role) {
        case QAccessible::Button:
        case QAccessible::RadioButton:
        case QAccessible::CheckBox:
        case QAccessible::Link:
            return true;
        default:
            return false;
    }
}
