#pragma once

#include <QList>
#include <QObject>
#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

// "Kies de muziek :": seven tunes to choose from and "O.K.". A choice is only reported; the
// screen plays it once "O.K." is pressed. The panel keeps the last choice while it is closed.
class TunePanel : public QObject {
    Q_OBJECT
public:
    // Builds the panel on the screen, closed.
    explicit TunePanel(QWidget* screen);

    bool isOpen() const;
    // Shows the panel on top of the screen with the chosen tune (1 to 7) selected and focused;
    // the first tune has the focus when none of them is chosen.
    void open(int chosenTune);
    // Hides the panel; false when it was closed already.
    bool close();

    QList<QWidget*> focusOrder() const;

signals:
    // The number of the tune clicked, 1 to 7.
    void tuneChosen(int tune);
    void okClicked();

private:
    QGroupBox* fraMuziek_;
    std::array<QRadioButton*, 7> optMuziek_{};
    QPushButton* cmdMuziekKeuze_;
};
