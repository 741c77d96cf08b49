#pragma once

#include <QWidget>

#include "ui/common/services.h"

class AutoSizeLabel;
class QLabel;
class QTimer;

// The farewell screen: thanks the player by name; its timer ends the program.
class frmEinde : public QWidget {
    Q_OBJECT
public:
    // Creating the screen is its load step: title, name and picture; the timer starts.
    explicit frmEinde(const Services& services, QWidget* parent = nullptr);

    QLabel* imgEinde;
    QLabel* Label2;
    AutoSizeLabel* lblNaam;
    QLabel* Label1;
    QTimer* Timer1;

signals:
    // 3500 ms after the screen was loaded: time to end the program.
    void timeUp();

protected:
    void closeEvent(QCloseEvent* event) override;
};
