#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Where the ratings of practice "op maat" are kept between runs: the child's ability and each
// skill's difficulty, each with the number of answers it rests on. The history keeps them; tests
// keep them in memory.
class RatingStore {
public:
    struct Rating {
        double value = 0;
        int answers = 0;
    };

    virtual ~RatingStore() = default;
    // Nothing when it cannot be read; a child without a rating reads as {0, 0}.
    virtual std::optional<Rating> childRating(const QString& child) const = 0;
    // Every skill's rating, by key; empty when it cannot be read.
    virtual QHash<QString, Rating> skillRatings() const = 0;
    // The child's and the skills' together, or none of them. False when not kept.
    virtual bool saveRatings(const QString& child, Rating ability,
                             const QList<std::pair<QString, Rating>>& difficulties) = 0;
};
