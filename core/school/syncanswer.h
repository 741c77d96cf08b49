#pragma once

#include <QDateTime>
#include <QString>

// One judged answer as the school's server keeps it: what the local history holds of it,
// with the child and the series it belongs to. Numbers are the exact texts shown.
struct SyncAnswer {
    QString answerUuid;  // made on the machine; the server keeps one row per id
    QString child;       // the name as typed
    QString seriesUuid;
    QDateTime seriesStartedAt;
    int mode = 1;  // the level, or the adaptive mode
    int length = 0;
    QDateTime shownAt;
    qint64 takenMs = 0;
    QString firstNumber;
    QString result;
    QString drawnOperation;
    QString drawnNumber;
    QString chosenOperation;
    QString chosenNumber;
    bool right = false;
    QString reading;  // which true reading the child chose
    int points = 0;
    QString skill;
    QString mistake;  // empty for a right answer
};
