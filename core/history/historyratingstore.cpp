/*
 * Passes each call on to a HistoryStore made for that call on the shared database. Only
 * childRating() opens a history that is still closed, so it should come before the other two.
 */
#include "core/history/historyratingstore.h"

#include "core/history/historydatabase.h"
#include "core/history/historystore.h"

std::optional<RatingStore::Rating> HistoryRatingStore::childRating(const QString& child) const {
    if (!database_.isOpen()) database_.open();
    return HistoryStore(database_).childRating(child);
}

QHash<QString, RatingStore::Rating> HistoryRatingStore::skillRatings() const {
    return HistoryStore(database_).skillRatings();
}

bool HistoryRatingStore::saveRatings(const QString& child, Rating ability,
                                     const QList<std::pair<QString, Rating>>& difficulties) {
    return HistoryStore(database_).saveRatings(child, ability, difficulties);
}
