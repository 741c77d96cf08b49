// Playing the main screen with the keyboard alone: Tab order, arrows in the panels, the
// operation keys, Enter, F1 and Escape.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "ui/main/frmkwaffels.h"
#include "ui/common/clickableimage.h"

namespace {

// The keys that choose an operation, by button index: "+", "-", "x" or "*", ":" or "/".
int operationForKey(const QString& text) {
    if (text == QLatin1String("+")) return 0;
    if (text == QLatin1String("-")) return 1;
    if (text == QLatin1String("x") || text == QLatin1String("X") || text == QLatin1String("*"))
        return 2;
    if (text == QLatin1String(":") || text == QLatin1String("/")) return 3;
    return -1;
}

}  // namespace

void frmKwaffels::orderFocus() {
    // Reading order: the panels from left to right, each from top to bottom; the action
    // buttons; the settings and tune panels; the icon bar.
    QList<QWidget*> order;
    for (QPushButton* b : cmdOperand) order.append(b);
    for (int i : {0, 1, 2, 6, 7, 8, 3, 4, 5}) order.append(cmdGetal[i]);
    order.append({cmdStarten, cmdControle, cmdVolgende, cmdOpnieuw});
    order.append({opt5, opt6, opt7, opt1, opt2, opt3, opt4, chkGeluid, cmdInstellen});
    for (int i : {0, 1, 2, 3, 4, 6, 5}) order.append(optMuziek[i]);
    order.append(cmdMuziekKeuze);
    order.append({imgInfo, imgMuziek, imgMuziek2, imgHelp, imgInstellen, imgSluiten});
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    for (QPushButton* b : cmdOperand) b->installEventFilter(this);
    for (QPushButton* b : cmdGetal) b->installEventFilter(this);
}

// Arrows move among the shown buttons of one panel and stop at its ends.
bool frmKwaffels::moveInPanel(QWidget* button, int key) {
    QWidget* panel = button->parentWidget();
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* b : panel->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisibleTo(panel) && b->isEnabled()) buttons.append(b);
    std::sort(buttons.begin(), buttons.end(), [](QWidget* a, QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    const int here = static_cast<int>(buttons.indexOf(static_cast<QAbstractButton*>(button)));
    if (here < 0) return false;
    const bool back = key == Qt::Key_Up || key == Qt::Key_Left;
    const int there = here + (back ? -1 : 1);
    if (there >= 0 && there < buttons.size()) buttons[there]->setFocus(Qt::TabFocusReason);
    return true;
}

bool frmKwaffels::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right)
            return moveInPanel(static_cast<QWidget*>(watched), key);
    }
    return QWidget::eventFilter(watched, event);
}

// Keys that the focused control leaves unused arrive here.
void frmKwaffels::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter presses the focused button; elsewhere "Juist ?", the screen's default button,
        // while the series offers it.
        auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
        if (focused && focused->isVisible() && focused->isEnabled())
            focused->click();
        else if (series_.state() == Series::State::ChoiceMade)
            cmdControle->click();
        event->accept();
        return;
    }
    if (key == Qt::Key_F1) {
        emit helpRequested();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        if (!fraInstellen->isHidden())
            cmdInstellen_Click();
        else if (!fraMuziek->isHidden())
            cmdMuziekKeuze_Click();
        event->accept();
        return;
    }
    if (const int operation = operationForKey(event->text()); operation >= 0) {
        cmdOperand_Click(operation);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
