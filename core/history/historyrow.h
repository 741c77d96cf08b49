#pragma once

#include <QDateTime>
#include <QString>

class QSqlQuery;

// One answer of the history with its child and series, as the export writes it and the school
// sync sends it. Numbers are the exact texts shown.
struct HistoryRow {
    qint64 id = 0;       // this history's own number of the answer, rising
    QString answerUuid;  // made on this machine, the answer's id everywhere
    QString child;
    QString seriesUuid;
    QDateTime seriesStartedAt;  // in UTC
    int mode = 1;               // level 1 to 3, or 4: adaptive ("op maat")
    int length = 0;
    QDateTime shownAt;  // in UTC
    qint64 takenMs = 0;
    QString firstNumber;
    QString result;
    QString drawnOperation;  // "+", "-", "x" or ":"
    QString drawnNumber;
    QString chosenOperation;  // "?" when left open
    QString chosenNumber;
    bool right = false;
    QString reading;  // Mistakes::key(Reading): "", "drawn", "other"
    int points = 0;
    QString skill;    // Skill::key()
    QString mistake;  // Mistakes::key(Mistake), "" for a right answer

    // The select list and joins that read rows of this shape ("SELECT " + selectFrom() +
    // " WHERE ..."), and the row a query so made stands on.
    static QString selectFrom();
    static HistoryRow fromQuery(const QSqlQuery& query);
};
