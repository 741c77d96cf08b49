#include "ui/progress/historyeraser.h"

#include "core/history/historystore.h"
#include "ui/common/dialogs.h"

HistoryEraser::HistoryEraser(Dialogs& dialogs, HistoryDatabase& history)
    : dialogs_(dialogs), history_(history) {}

bool HistoryEraser::askAndErase(QWidget* over, const QString& child) {
    if (child.isEmpty()) return false;
    const bool yes = dialogs_.askYesNo(
        over, QStringLiteral("Geschiedenis wissen"),
        QStringLiteral("Wil je alles wat Kwaffels van %1 onthouden heeft wissen ?\n"
                       "Dat kan niet ongedaan gemaakt worden.")
            .arg(child),
        Dialogs::Icon::Exclamation);
    if (!yes) return false;
    if (!HistoryStore(history_).deleteChild(child)) {
        dialogs_.message(over, QStringLiteral("Geschiedenis wissen"),
                         QStringLiteral("De geschiedenis kon niet gewist worden."),
                         Dialogs::Icon::Exclamation);
        return false;
    }
    return true;
}
