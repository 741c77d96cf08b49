#pragma once

#include <QString>

class Dialogs;
class HistoryDatabase;
class QWidget;

// Erases a child's answers on this computer, once the one at the computer has said yes to it.
// The top 10 keeps its rows, and what the school's server already has stays there: the
// question says so.
class HistoryEraser {
public:
    // `serverSet`: whether this computer sends to a school's server.
    HistoryEraser(Dialogs& dialogs, HistoryDatabase& history, bool serverSet);

    // True when the child's history is gone; false when not asked for or not possible (said).
    bool askAndErase(QWidget* over, const QString& child);

    // The question before erasing.
    static QString question(const QString& child, bool serverSet);

private:
    Dialogs& dialogs_;
    HistoryDatabase& history_;
    bool serverSet_;
};
