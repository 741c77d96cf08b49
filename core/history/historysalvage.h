#pragma once

#include <QString>

// Saves what can still be read of a damaged history into a new file, before the damaged one is
// set aside: every row of every table that SQLite can still read, with its id, so the school
// sync's mark keeps pointing at the same answers and the unsent ones still go.
//
// The rows are read table by table with SQLite's own reader, in rowid order and with the
// indexes bypassed (NOT INDEXED): a damaged index, the usual damage, then costs nothing, and
// the indexes of the new file are built afresh. Where a table's own page is unreadable the
// reading seeks on past it, so one bad page loses only the rows on it. Rows whose child or
// series was lost with such a page are dropped: they cannot be told apart from another child's.
// The damaged file is only read, never changed.
class HistorySalvage {
public:
    struct Result {
        bool copied = false;  // the new file is complete and closed
        int answers = 0;      // answers saved into it
        QString error;        // in English, for the log, when not copied
    };

    // damaged: the damaged history; target: a new file (replaced if present), made with the
    // current tables. A file of another version, or none, gives a new empty history.
    static Result copy(const QString& damaged, const QString& target);
};
