/*
 * Makes Qt report a LinkLabel as a link with a press action. The installed factory supplies the
 * interface, and a press emits the label's own activated(), just as a click does.
 */
#include "ui/info/linklabelaccessible.h"

#include "ui/info/linklabel.h"

namespace {

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("LinkLabel"))
        return new LinkLabelAccessible(static_cast<LinkLabel*>(object));
    return nullptr;
}

}  // namespace

LinkLabelAccessible::LinkLabelAccessible(LinkLabel* link)
    : QAccessibleWidget(link, QAccessible::Link) {}

void LinkLabelAccessible::install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

QString LinkLabelAccessible::text(QAccessible::Text t) const {
    const QString own = QAccessibleWidget::text(t);
    // A name found by the base class goes first; the label's text only fills in for an empty one.
    if (t == QAccessible::Name && own.isEmpty()) return static_cast<LinkLabel*>(widget())->text();
    return own;
}

QStringList LinkLabelAccessible::actionNames() const {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void LinkLabelAccessible::doAction(const QString& actionName) {
    // A press on a disabled label emits nothing and falls through to the base class.
    if (actionName == pressAction() && widget()->isEnabled()) {
        emit static_cast<LinkLabel*>(widget())->activated();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
