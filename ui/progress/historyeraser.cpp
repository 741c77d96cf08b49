/*
 * Puts a yes/no question on the screen and, after a yes, deletes one child's answers through a
 * HistoryStore made for that single call. A cancelled question and a failed deletion both come
 * back as false; only the failure shows a message first.
 */
#include "ui/progress/historyeraser.h"

#include "core/history/historystore.h"
#include "ui/common/dialogs.h"

HistoryEraser::HistoryEraser(Dialogs& dialogs, HistoryDatabase& history, bool serverSet)
    : dialogs_(dialogs), history_(history), serverSet_(serverSet) {}

QString HistoryEraser::question(const QString& child, bool serverSet) {
    const QString kept = serverSet
                             ? QStringLiteral(
                                   "De top 10 blijft zoals hij is. Wat al naar de schoolserver "
                                   "gestuurd is, blijft daar; de leerkracht kan het daar wissen.")
                             : QStringLiteral("De top 10 blijft zoals hij is.");
    // Both texts go in with one arg call, so a "%2" typed in a child's name stays as it is; a
    // second, chained call would fill it in.
    return QStringLiteral(
               "Wil je alle antwoorden van %1 op deze computer wissen?\n%2\n"
               "Dat kan niet ongedaan gemaakt worden.")
        .arg(child, kept);
}

bool HistoryEraser::askAndErase(QWidget* over, const QString& child) {
    // Without a name no question appears and the store is not touched.
    if (child.isEmpty()) return false;
    const bool yes = dialogs_.askYesNo(over, QStringLiteral("Geschiedenis wissen"),
                                       question(child, serverSet_), Dialogs::Icon::Exclamation);
    if (!yes) return false;
    if (!HistoryStore(history_).deleteChild(child)) {
        dialogs_.message(over, QStringLiteral("Geschiedenis wissen"),
                         QStringLiteral("De geschiedenis kon niet gewist worden."),
                         Dialogs::Icon::Exclamation);
        return false;
    }
    return true;
}
