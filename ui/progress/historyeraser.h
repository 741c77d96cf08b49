#pragma once

#include <QString>

class Dialogs;
class HistoryDatabase;
class QWidget;

// Erases all a child's history, once the one at the computer has said yes to it.
class HistoryEraser {
public:
    HistoryEraser(Dialogs& dialogs, HistoryDatabase& history);

    // True when the child's history is gone; false when not asked for or not possible (said).
    bool askAndErase(QWidget* over, const QString& child);

private:
    Dialogs& dialogs_;
    HistoryDatabase& history_;
};
