/*
 * Asks for a file name and has the history written there as CSV or PDF. For one child the ask
 * functions propose a name in the home folder and pass the chosen path straight on to the matching
 * save function. The whole class takes two steps: askClassFile only returns the path, and the
 * caller then picks the save function that fits where its rows come from. Each save function shows
 * the writer's error text when writing fails.
 */
#include "ui/progress/progressexport.h"

#include <QDir>

#include "core/history/historyexport.h"
#include "ui/common/dialogs.h"
#include "ui/progress/progressreport.h"

namespace {

// Every character that is not a letter or digit becomes a dash, so a slash or dot in a name cannot
// change the folder or the extension: "Jan P." gives "Jan-P-".
QString fileSafe(QString name) {
    for (QChar& c : name)
        if (!c.isLetterOrNumber()) c = u'-';
    return name;
}

QString filter(bool pdf) {
    return pdf ? QStringLiteral("PDF-bestanden (*.pdf)") : QStringLiteral("CSV-bestanden (*.csv)");
}

}  // namespace

ProgressExport::ProgressExport(Dialogs& dialogs, HistoryDatabase& history,
                               const HistoryQueries& queries, const Clock& clock)
    : dialogs_(dialogs), history_(history), queries_(queries), clock_(clock) {}

QString ProgressExport::caption(bool pdf) {
    return pdf ? QStringLiteral("Afdrukken / PDF") : QStringLiteral("Bewaren als CSV");
}

void ProgressExport::askCsv(QWidget* over, const QString& child) {
    const QString file = dialogs_.saveFileName(
        over, caption(false),
        QDir::home().filePath(QStringLiteral("kwaffels-%1.csv").arg(fileSafe(child))),
        filter(false));
    // An empty path means that the dialog was cancelled; then nothing is written and no message
    // follows.
    if (!file.isEmpty()) saveCsv(over, file, child);
}

void ProgressExport::askPdf(QWidget* over, const QString& child) {
    const QString file = dialogs_.saveFileName(
        over, caption(true),
        QDir::home().filePath(QStringLiteral("kwaffels-%1.pdf").arg(fileSafe(child))),
        filter(true));
    if (!file.isEmpty()) savePdf(over, file, {child});
}

QString ProgressExport::askClassFile(QWidget* over, bool pdf) {
    return dialogs_.saveFileName(
        over, caption(pdf),
        QDir::home().filePath(pdf ? QStringLiteral("kwaffels-alle-kinderen.pdf")
                                  : QStringLiteral("kwaffels-alle-kinderen.csv")),
        filter(pdf));
}

bool ProgressExport::saveCsv(QWidget* over, const QString& file, const QString& child) {
    QString error;
    if (!HistoryExport::writeCsv(history_, file, &error, child)) {
        dialogs_.message(over, caption(false), error, Dialogs::Icon::Exclamation);
        return false;
    }
    return true;
}

bool ProgressExport::savePdf(QWidget* over, const QString& file, const QStringList& children) {
    QString error;
    if (!ProgressReport::writePdf(queries_, children, file, &error)) {
        dialogs_.message(over, caption(true), error, Dialogs::Icon::Exclamation);
        return false;
    }
    return true;
}

bool ProgressExport::saveRows(QWidget* over, const QString& file, bool pdf,
                              const QList<HistoryRow>& rows, const QStringList& extraColumns,
                              const QList<QStringList>& extraFields) {
    QString error;
    // Both writers work from the rows handed in, so this computer's history is not read here. The
    // PDF gets the clock, where savePdf passes the queries.
    const bool saved = pdf ? ProgressReport::writePdf(rows, clock_, file, &error)
                           : HistoryExport::writeCsv(rows, file, &error, extraColumns, extraFields);
    if (!saved) dialogs_.message(over, caption(pdf), error, Dialogs::Icon::Exclamation);
    return saved;
}
