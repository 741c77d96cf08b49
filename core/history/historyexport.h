#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "core/history/historyrow.h"

class HistoryDatabase;

// The history as a CSV file for a spreadsheet: UTF-8 (with a byte-order mark, so that
// spreadsheets take it as UTF-8), a header line, one line per answer, fields separated by
// semicolons, numbers with their decimal comma as shown, lines ended by CR LF.
class HistoryExport {
public:
    // Every answer, oldest first; only one child's when `child` is given. The file is written
    // whole or not at all. False with a Dutch reason in `error`.
    static bool writeCsv(HistoryDatabase& database, const QString& file, QString* error,
                         const QString& child = QString());

    // The same file from rows read elsewhere (the class on the school's server), in their order.
    static bool writeCsv(const QList<HistoryRow>& rows, const QString& file, QString* error);

    static QByteArray header();
    static QByteArray line(const HistoryRow& row);

    // "1", "2", "3" or "op maat"; "meten" for an answer of a series kept as mode 3 whose skill
    // is a conversion (see HistoryStore::storedMode).
    static QString modeText(int mode, const QString& skillKey = QString());
};
