#pragma once

#include <QList>
#include <QObject>

#include "core/series.h"

class QPushButton;
class QWidget;

// "Starten", "Juist ?", "Volgende" and "Nog eens": the one the series' state offers is on show
// and takes the focus, so that Enter presses it.
class SeriesButtons : public QObject {
    Q_OBJECT
public:
    // Builds the buttons on the screen; only "Starten" shows.
    explicit SeriesButtons(QWidget* screen);

    void showSeries(const Series& series);
    // Gives the focus to the button the state offers.
    void focusOffered(Series::State state);
    QList<QWidget*> focusOrder() const;

signals:
    void startClicked();
    void judgeClicked();
    void nextClicked();
    void againClicked();

private:
    QPushButton* cmdStarten_;
    QPushButton* cmdControle_;
    QPushButton* cmdVolgende_;
    QPushButton* cmdOpnieuw_;
};
