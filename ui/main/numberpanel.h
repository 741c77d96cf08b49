#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <array>

class QGroupBox;
class QPushButton;
class QWidget;
class Series;

// "het getal": the three frames of number buttons, 1 to 100, 1000 to 100000 and 0,1 to 0,001.
// It shows the frames the series offers at its level and tells which number the child clicked;
// the arrow keys move between the buttons of one frame.
class NumberPanel : public QObject {
    Q_OBJECT
public:
    // Builds the frames and their buttons on the screen, hidden.
    explicit NumberPanel(QWidget* screen);

    // While choosing, the first frame's name reads the sum ("21 keer vraagteken is 2100. Het
    // getal: 1, 10 of 100"), so a screen reader says it as the focus comes in.
    void showSeries(const Series& series);
    QWidget* first() const;
    // Whether a control is one of the panel's.
    bool holds(const QWidget* widget) const;
    // Its controls in reading order: the frames from left to right, each from top to bottom.
    QList<QWidget*> focusOrder() const;

signals:
    void numberChosen(const QString& caption);

private:
    std::array<QGroupBox*, 3> fraGetal_{};  // fraGetal1, fraGetal2, fraGetal3
    std::array<QPushButton*, 9> cmdGetal_{};
};
