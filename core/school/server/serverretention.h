#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// How long the school's server keeps answers, as its owner decides: a number of school years
// (1 August to 31 July), the running one counted, stored on the server; applied by the server's
// own clock (kwaffels.apply_retention), daily from cron or a systemd timer. A school year goes as
// one dropped partition, so the server needs no vacuum afterwards.
class ServerRetention {
public:
    static constexpr int MaxYears = 100;

    struct Setting {
        int keepYears = 0;  // 0: none set, every answer is kept
        QString error;      // in Dutch; empty when read or written
        bool ok() const { return error.isEmpty(); }
    };
    struct Applied {
        int keepYears = 0;   // 0: none set, nothing removed
        QDateTime keptFrom;  // answers shown before this moment are gone
        int years = 0;       // school years dropped whole
        qint64 answers = 0;
        qint64 series = 0;
        qint64 children = 0;
        QString error;  // in Dutch
        bool ok() const { return error.isEmpty(); }
        // What was done, in Dutch, for the administrator.
        QString summary() const;
    };

    // The owner's login only; 1 to MaxYears.
    static Setting setKeepYears(QSqlDatabase db, int years);
    static Setting keepYears(QSqlDatabase db);
    // In one transaction, without the game's statement timeout; waits at most a minute for the
    // teachers' reads that hold the table.
    static Applied apply(QSqlDatabase db);
};
