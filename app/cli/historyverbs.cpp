/*
 * Writes this computer's history to a file without opening the game, as CSV for all answers or as
 * a PDF about one child. Both functions open the history through openForReading(), let another
 * class write the file, and return Verbs::Done or Verbs::Failed. Whatever goes wrong is told in
 * Dutch on the error stream before they return.
 */
#include "app/cli/historyverbs.h"

#include <cstdio>

#include "app/cli/verbs.h"
#include "core/base/childname.h"
#include "core/base/clock.h"
#include "core/history/historydatabase.h"
#include "core/history/historyexport.h"
#include "core/history/historyqueries.h"
#include "ui/common/uifont.h"
#include "ui/progress/progressreport.h"

namespace {
void printError(const QString& text) {
    // The C stream takes bytes as they are, so the text is first put in the encoding of the user's
    // locale.
    std::fputs((text + u'\n').toLocal8Bit().constData(), stderr);
}

// Opens the history for --export and --report. A damaged one is left where it is: setting it
// aside and saving what can be read is the game's, which tells the child; a report from it
// would be short without saying so.
bool openForReading(HistoryDatabase& history) {
    if (history.open(HistoryDatabase::Damaged::LeaveAlone)) return true;
    if (history.foundDamaged())
        printError(QStringLiteral("De geschiedenis in %1 is beschadigd; er is niets geschreven. "
                                  "Start Kwaffels eenmaal: dan wordt gered wat nog te lezen is "
                                  "en wordt het beschadigde bestand opzij gezet.")
                       .arg(history.path()));
    else
        printError(
            QStringLiteral("De geschiedenis in %1 kon niet geopend worden.").arg(history.path()));
    return false;
}
}  // namespace

int HistoryVerbs::exportHistory(const CommandLine& commandLine) {
    SystemClock clock;
    HistoryDatabase history(HistoryDatabase::defaultFolder(), clock);
    if (!openForReading(history)) return Verbs::Failed;
    QString error;
    if (!HistoryExport::writeCsv(history, commandLine.file, &error)) {
        printError(error);
        return Verbs::Failed;
    }
    return Verbs::Done;
}

int HistoryVerbs::reportProgress(const CommandLine& commandLine) {
    // Comes before the report is written, so that its text is set with the substituted fonts.
    installFontSubstitutions();
    SystemClock clock;
    HistoryDatabase history(HistoryDatabase::defaultFolder(), clock);
    if (!openForReading(history)) return Verbs::Failed;
    const HistoryQueries queries(history, clock);
    QString child;
    // Names are compared by key, so the name need not be typed exactly as it is stored. The stored
    // spelling is what goes on to the report.
    for (const HistoryQueries::Child& c : queries.children())
        if (ChildName::key(c.name) == ChildName::key(commandLine.child)) child = c.name;
    // Without a match the name stays empty, and the function stops before a file is written.
    if (child.isEmpty()) {
        printError(QStringLiteral("Er is geen geschiedenis van %1.").arg(commandLine.child));
        return Verbs::Failed;
    }
    QString error;
    if (!ProgressReport::writePdf(queries, {child}, commandLine.file, &error)) {
        printError(error);
        return Verbs::Failed;
    }
    return Verbs::Done;
}
