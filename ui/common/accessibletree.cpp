/*
 * Gives Qt's accessibility layer interfaces that list a widget's children on show. install()
 * registers factory() once per process; Qt then calls it with a class name and an object, and a
 * null answer leaves the object to Qt's other sources. ShownChildren gathers the children afresh
 * for every query, so a panel that is shown or hidden needs no bookkeeping here. leaveOut() sets a
 * dynamic property on the widget, and shown() reads it back.
 */
#include "ui/common/accessibletree.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QWidget>

namespace {

constexpr char LeftOut[] = "kwaffelsLeftOutOfAccessibleTree";

class ShownChildren : public QAccessibleWidget {
public:
    ShownChildren(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return static_cast<int>(shown().size()); }

    QAccessibleInterface* child(int index) const override {
        // One snapshot serves both the range check and the lookup, because each call of shown()
        // walks the children anew.
        const QList<QWidget*> children = shown();
        if (index < 0 || index >= children.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(children[index]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        // An object that is not a widget casts to null, which shown() never holds, so the answer
        // is -1.
        return static_cast<int>(shown().indexOf(qobject_cast<QWidget*>(child->object())));
    }

    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !own.isEmpty()) return own;
        if (auto* frame = qobject_cast<const QGroupBox*>(widget())) return frame->title().trimmed();
        return own;
    }

private:
    QList<QWidget*> shown() const {
        QList<QWidget*> children;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // isHidden() rather than !isVisible(): children of a window that is not on screen yet
            // still count unless they are hidden themselves.
            if (w && !w->isWindow() && !w->isHidden() && !w->property(LeftOut).toBool())
                children.append(w);
        }
        return children;
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Only for the object's own class, so the more specific interfaces of Qt win for the rest.
    if (!widget || className != QLatin1String(object->metaObject()->className())) return nullptr;
    // The game's own screens; Qt's boxes keep their own interfaces.
    if (widget->isWindow() && className.startsWith(QLatin1String("frm")))
        return new ShownChildren(widget, QAccessible::Window);
    if (qobject_cast<QGroupBox*>(widget)) return new ShownChildren(widget, QAccessible::Grouping);
    // An empty plain container gets null, so Qt's own interface serves it.
    if (className == QLatin1String("QWidget") && !widget->children().isEmpty())
        return new ShownChildren(widget, QAccessible::Pane);
    return nullptr;
}

}  // namespace

namespace AccessibleTree {

void install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

void leaveOut(QWidget* widget) { widget->setProperty(LeftOut, true); }

}  // namespace AccessibleTree
