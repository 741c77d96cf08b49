#pragma once

#include "core/rating/ratingstore.h"

class HistoryDatabase;

// The ratings of op maat kept in the history. A history not open yet is opened as the ratings
// are first read, so a series op maat that starts before the game has opened it still finds
// her rating; one that could not be opened is tried again at the next read.
class HistoryRatingStore : public RatingStore {
public:
    explicit HistoryRatingStore(HistoryDatabase& database) : database_(database) {}

    std::optional<Rating> childRating(const QString& child) const override;
    QHash<QString, Rating> skillRatings() const override;
    bool saveRatings(const QString& child, Rating ability,
                     const QList<std::pair<QString, Rating>>& difficulties) override;

private:
    HistoryDatabase& database_;
};
