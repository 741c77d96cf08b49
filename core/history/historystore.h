#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "core/history/historyrow.h"
#include "core/rating/ratingstore.h"

class HistoryDatabase;

// What the game writes to the history: children, series and every judged answer, the
// ratings of adaptive practice, and how far the school sync has come. Every write is one
// transaction, committed (on the disk) when the call returns; false when it could not be
// written, and the game goes on (see HistoryDatabase).
class HistoryStore {
public:
    // Mode 4: the adaptive series; 1 to 3 are the levels.
    static constexpr int AdaptiveMode = 4;
    // The mode a series of a level is kept with. The files take modes 1 to 4 only, and games
    // before the level "meten" read them, so a series "meten" is kept as mode 3, whose points
    // it earns; its answers' skills (conversions, which level 3 never draws) tell it apart.
    static int storedMode(int level);

    // Ability of a child, difficulty of a skill: the value and how many answers it rests on.
    using Rating = RatingStore::Rating;

    explicit HistoryStore(HistoryDatabase& database);

    static QString newSeriesId();

    // The series' row, and its child's when the name is new.
    bool startSeries(const SeriesStart& series);
    // One judged answer's row, as it is given; writes the child and series rows first when they
    // are missing (a history started anew mid-series), so no answer waits for another write.
    bool recordAnswer(const HistoryRow& row) { return importRows({row}); }
    bool recordAnswer(const SeriesStart& series, const JudgedAnswer& answer) {
        return recordAnswer(HistoryRow::judged(series, answer));
    }

    // Answers made elsewhere (the class on the school's server), with their ids, children and
    // series, all in one transaction; an answer already here is kept as it is. For reading a
    // whole class through the same queries as this computer's own answers.
    bool importRows(const QList<HistoryRow>& rows);

    // Forgets a child: the name, the series, the answers and the ratings. The freed pages
    // are overwritten and the log emptied, so nothing of it stays in the files.
    bool deleteChild(const QString& name);

    // Adaptive practice. A child without a rating reads as {0, 0}.
    std::optional<Rating> childRating(const QString& child) const;
    std::optional<Rating> skillRating(const QString& skillKey) const;
    // Every skill's rating, by key; empty when the history cannot be read.
    QHash<QString, Rating> skillRatings() const;
    // Both in one transaction; the child's row is made when the name is new.
    bool saveRatings(const QString& child, Rating ability, const QString& skillKey,
                     Rating difficulty);
    // The same with any number of skills, all in the one transaction: a pair of skills moves
    // together, or not at all.
    bool saveRatings(const QString& child, Rating ability,
                     const QList<std::pair<QString, Rating>>& difficulties);

    // The answers after the one with local id `afterId` (0: from the first), oldest first, at
    // most `limit`: the rows the school sync sends, in batches. `ok` tells an unreadable
    // history from one with nothing after the id.
    QList<HistoryRow> answersAfter(qint64 afterId, int limit, bool* ok = nullptr) const;
    // How far a school server (`target`, e.g. "host/database") has the answers: the local id of
    // the last one it confirmed; 0 before the first.
    std::optional<qint64> syncMark(const QString& target) const;
    bool setSyncMark(const QString& target, qint64 answerId);
    // A school server refused this answer for what it holds: it stays here, listed with the
    // reason, and the mark passes it (every answer before it is at the server or set aside).
    bool setAside(const QString& target, qint64 answerId, const QString& reason,
                  const QDateTime& when);
    // How many answers a server refused; nothing when the history cannot be read.
    std::optional<int> setAsideCount(const QString& target) const;

private:
    HistoryDatabase& database_;
};
