#pragma once

#include <QObject>
#include <QString>

#include "core/files/datafolders.h"
#include "core/practice/scoreoffer.h"
#include "core/scores/scoretable.h"

class Session;

// The top 10 of the run: the table as the score file has it, and the offer of the running score
// after every judged answer. Screens observe it; none of them reads or writes the file itself.
class TopTen : public QObject, public ScoreOffer {
    Q_OBJECT
public:
    TopTen(DataFolders folders, Session& session, QObject* parent = nullptr);

    // The table as last read.
    const ScoreTable& table() const { return table_; }

    // Reads the file afresh; a missing or unreadable file is ten empty rows.
    void reload();

    // Offers the score under the player's name through the score store, which reads, inserts and
    // writes under its lock; then the table is read back as the file has it. A player without a
    // name plays as "vriendje" from here on.
    void offerScore(int score, int level) override;

signals:
    // The table has been read (again).
    void changed();
    // An offered score could not be written; the file is as it was. `text` tells the player
    // why (see ScoreStore::failureText), `reason` says it in full for the log.
    void writeFailed(const QString& text, const QString& reason);

private:
    DataFolders folders_;
    Session& session_;
    ScoreTable table_;
};
