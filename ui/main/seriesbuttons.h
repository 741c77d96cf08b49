#pragma once

#include <QList>
#include <QObject>

#include "core/practice/series.h"

class QPushButton;
class QWidget;

// "Starten", "Juist ?", "Volgende" and "Nog eens": the one the series' state offers is on show
// and takes the focus, so that Enter presses it.
class SeriesButtons : public QObject {
    Q_OBJECT
public:
    // Builds the buttons on the screen; only "Starten" shows.
    explicit SeriesButtons(QWidget* screen);

    // "Juist ?" describes the sum it judges ("21 keer 100 is 2100"): read with it as the focus
    // comes, and read anew when the sum changes while it has the focus.
    void showSeries(const Series& series);
    // Gives the focus to the button the state offers.
    void focusOffered(Series::State state);
    QWidget* offered(Series::State state) const;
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
