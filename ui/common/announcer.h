#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Makes a screen reader say something at the moment it matters. Qt 6.4 has no announcement
// event, and a screen reader reads what has the keyboard: the name and description of a control
// when the focus comes to it, and a new description of the focused control at once. So the words
// go into the description of the control that has, or gets, the focus; its own description comes
// back once the focus leaves it.
class Announcer : public QObject {
    Q_OBJECT
public:
    explicit Announcer(QObject* parent = nullptr);

    // Gives target the focus and says text with it; a target that has the focus already says
    // the text at once, unless it says the same already.
    void sayWithFocus(QWidget* target, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restore();

    QPointer<QWidget> speaking_;  // the control whose description holds the words
    QString ownDescription_;
};
