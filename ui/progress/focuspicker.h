#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "core/practice/practicefocus.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

// Where the teacher chooses what her class practises op maat: one or more skill groups, or
// "alles", up to and including a last day. Only reports the choice; the table stores it.
class FocusPicker : public QWidget {
    Q_OBJECT
public:
    explicit FocusPicker(const QDate& today, QWidget* parent = nullptr);

    // The focus the server holds now, shown and taken as the starting choice.
    void showCurrent(const PracticeFocus& focus);
    // How storing went: empty when stored, else why not.
    void showWritten(const QString& error);

signals:
    void focusChosen(const PracticeFocus& focus);

private:
    void everythingToggled(bool on);
    void choose();

    QDate today_;
    QList<QCheckBox*> groups_;  // in SkillGroups::all() order
    QCheckBox* chkAlles_;
    QDateEdit* dtmTot_;
    QPushButton* cmdKeuze_;
    QLabel* lblKeuze_;
};
