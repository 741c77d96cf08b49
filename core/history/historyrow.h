#pragma once

#include <QDateTime>
#include <QString>

#include "core/practice/judgedanswer.h"

class QSqlQuery;

// A series as it starts: the part of every answer's row that its series gives.
struct SeriesStart {
    QString uuid;   // made by HistoryStore::newSeriesId()
    QString child;  // the name as typed
    QDateTime startedAt;
    int mode = 1;  // level 1 to 3, or 4: adaptive ("op maat")
    int length = 10;
};

// One judged answer with its child and series: the one shape an answer has from the moment it
// is judged. The recorder makes it, the history writes it, the school sync sends it, the
// server gives it back for the class table and the export, which writes it as a CSV line.
// Numbers are the exact texts shown.
struct HistoryRow {
    qint64 id = 0;       // this history's own number of the answer, rising; 0 elsewhere
    QString answerUuid;  // made on this machine, the answer's id everywhere
    QString child;
    QString seriesUuid;
    QDateTime seriesStartedAt;  // in UTC
    int mode = 1;               // level 1 to 3, or 4: adaptive ("op maat")
    int length = 0;
    QDateTime shownAt;  // in UTC
    qint64 takenMs = 0;
    QString firstNumber;     // with its unit for a conversion: "3,5 km"
    QString result;          // "3500 m"
    QString drawnOperation;  // "+", "-", "x" or ":"
    QString drawnNumber;
    QString chosenOperation;  // "?" when left open
    QString chosenNumber;
    bool right = false;
    QString reading;  // Mistakes::key(Reading): "", "drawn", "other"
    int points = 0;
    QString skill;    // Skill::key()
    QString mistake;  // Mistakes::key(Mistake), "" for a right answer

    // The row of an answer just judged in `series`, with an answer id of its own. The local id
    // is 0 until the history has written it.
    static HistoryRow judged(const SeriesStart& series, const JudgedAnswer& answer);

    // The select list and joins that read rows of this shape ("SELECT " + selectFrom() +
    // " WHERE ..."), and the row a query so made stands on.
    static QString selectFrom();
    static HistoryRow fromQuery(const QSqlQuery& query);
};
