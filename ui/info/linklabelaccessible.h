#pragma once

#include <QAccessibleWidget>

class LinkLabel;

// A link label as assistive technology sees it: a link named by its text, which the press
// action activates.
class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel* link);

    // Once per run; later calls do nothing.
    static void install();

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};
