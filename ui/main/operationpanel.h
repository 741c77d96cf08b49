#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <array>

class QGroupBox;
class QPushButton;
class QWidget;
class Series;

// "de bewerking": the frame of the four operation buttons. It shows what the series offers at
// its level and tells which operation the child clicked; the arrow keys move between its buttons.
class OperationPanel : public QObject {
    Q_OBJECT
public:
    // Builds the frame and its buttons on the screen, hidden.
    explicit OperationPanel(QWidget* screen);

    // While choosing, the frame's name reads the exercise ("Oefening 1 van 10: 21 vraagteken
    // vraagteken is 2100. De bewerking"), so a screen reader says it as the focus comes in.
    void showSeries(const Series& series);
    void focusFirst();
    QWidget* first() const;
    // Whether a control is one of the panel's.
    bool holds(const QWidget* widget) const;
    // Its controls in reading order.
    QList<QWidget*> focusOrder() const;

    // The operation a typed key stands for: "+", "-", "x" or "*", ":" or "/"; empty for any
    // other text.
    static QString operationForKey(const QString& text);

signals:
    void operationChosen(const QString& symbol);

private:
    QGroupBox* fraBewerking_;
    std::array<QPushButton*, 4> cmdOperand_{};
};
