#pragma once

#include <QObject>

class AutoSizeLabel;
class QLabel;
class QWidget;
class Series;

// The points and the count of the series under their captions, and the face of the last verdict.
class ScoreBoard : public QObject {
    Q_OBJECT
public:
    // Builds the labels and the verdict picture on the screen, hidden.
    explicit ScoreBoard(QWidget* screen);

    void showSeries(const Series& series);

private:
    QLabel* lbl1_;
    AutoSizeLabel* lblScore_;  // grows with its text: 150 at most
    QLabel* lbl2_;
    QLabel* lblMaxScore_;
    QLabel* imgControle_;
    // The verdict faces, never shown themselves, held at the size the verdict picture shows them.
    QLabel* imgGoed_;
    QLabel* imgFout_;
};
