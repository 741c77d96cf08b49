#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/history/historyrow.h"

class Clock;
class Dialogs;
class HistoryDatabase;
class HistoryQueries;
class QWidget;

// The progress screen's files: one child's or every child's answers as CSV, their report as PDF.
// Asks where to save through the dialogs and says there when a file could not be written.
class ProgressExport {
public:
    ProgressExport(Dialogs& dialogs, HistoryDatabase& history, const HistoryQueries& queries,
                   const Clock& clock);

    // Asks where, then saves the child's answers or report.
    void askCsv(QWidget* over, const QString& child);
    void askPdf(QWidget* over, const QString& child);
    // Asks where the whole class goes; empty for Cancel.
    QString askClassFile(QWidget* over, bool pdf);

    // This computer's answers of a child (every child when empty); false, and said, when not saved.
    bool saveCsv(QWidget* over, const QString& file, const QString& child);
    bool savePdf(QWidget* over, const QString& file, const QStringList& children);
    // Rows read elsewhere (the class on the school's server).
    // `extraColumns` and `extraFields`: see HistoryExport::writeCsv (the CSV only).
    bool saveRows(QWidget* over, const QString& file, bool pdf, const QList<HistoryRow>& rows,
                  const QStringList& extraColumns = {},
                  const QList<QStringList>& extraFields = {});

    // The caption of the dialogs of each kind of file.
    static QString caption(bool pdf);

private:
    Dialogs& dialogs_;
    HistoryDatabase& history_;
    const HistoryQueries& queries_;
    const Clock& clock_;
};
