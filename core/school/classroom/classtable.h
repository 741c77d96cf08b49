#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/history/historyqueries.h"
#include "core/history/historyrow.h"
#include "core/school/server/schoolsettings.h"
#include "core/school/classroom/serverqueries.h"

// The teacher's table and its CSV for the whole class, read from the school's server: every
// child of this computer's school and class, from every computer, in the shape the local
// history gives. Reading blocks on the network: call read() and readRows() on a thread of
// their own, never on the screen's.
class ClassTable {
public:
    struct Table {
        QList<HistoryQueries::ChildGroups> rows;
        QString error;            // in Dutch; empty when read from the server
        bool notTeacher = false;  // a pupil's computer: the table is this computer's only
    };
    struct Rows {
        QList<HistoryRow> rows;  // oldest first, as the local CSV
        // Per row: the computer it was given on and the login that sent it.
        QList<QStringList> senders;
        QString error;
        bool notTeacher = false;
    };

    static Table read(const SchoolSettings& settings, const QDateTime& now);
    static Rows readRows(const SchoolSettings& settings);
    // The CSV's columns for Rows::senders.
    static QStringList senderColumns();

    // Per child (names merged regardless of case and spacing, as the local history does), every
    // skill group in SkillGroups::all() order; the children by name.
    static QList<HistoryQueries::ChildGroups> groups(const QList<ServerQueries::ClassCell>& cells);

    // The line for the teacher when the server could not be read and the table shows this
    // computer's children only.
    static QString fallbackText(const QString& error);
    // The line above the table on a computer whose login is not the teacher's.
    static QString thisComputerText();
    // The line for a table that could not be read from the server, either way.
    static QString fallbackText(const Table& table);
    // The line above the table read from the server.
    static QString serverText(const SchoolSettings& settings);
};
