#pragma once

#include "ui/common/designscreen.h"
#include "ui/common/services.h"

// The farewell screen: thanks the player by name; when its time is up the program ends.
// Nothing closes it before.
class frmEinde : public DesignScreen {
    Q_OBJECT
public:
    // Creating the screen is its load step: title, name and picture; the timer starts.
    frmEinde(const Services& services, const QString& playerName, QWidget* parent = nullptr);

signals:
    // 3500 ms after the screen was loaded: time to end the program.
    void timeUp();
};
