#pragma once

#include <QObject>

class AutoSizeLabel;
class QLabel;
class QWidget;
class Series;

// The instructions and the sum: "45,6 ? ? = 4,56", with the child's choice in place of the "?".
// Assistive technology reads the whole sum as one text.
class ExerciseLine : public QObject {
    Q_OBJECT
public:
    // Builds the labels on the screen, hidden.
    explicit ExerciseLine(QWidget* screen);

    void showSeries(const Series& series);

private:
    // Numbers wider than their design boxes push the rest of the sum to the right instead of
    // running into it; ordinary numbers keep the design places.
    void layOut();

    AutoSizeLabel* lblOpdracht_;
    AutoSizeLabel* lblGetal1_;
    QLabel* lblOperand_;
    AutoSizeLabel* lblGetal_;
    QLabel* lblOpdracht2_;
    AutoSizeLabel* lblGetal2_;
    AutoSizeLabel* lblOpdracht3_;
};
