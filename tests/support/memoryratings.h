#pragma once

#include <QHash>

#include "core/base/childname.h"
#include "core/rating/ratingstore.h"

// The ratings of op maat kept in memory, matched by child as the history matches them.
class MemoryRatings : public RatingStore {
public:
    std::optional<Rating> childRating(const QString& child) const override {
        return children.value(ChildName::key(child));
    }
    QHash<QString, Rating> skillRatings() const override { return skills; }
    bool saveRatings(const QString& child, Rating ability,
                     const QList<std::pair<QString, Rating>>& difficulties) override {
        ++saves;
        children.insert(ChildName::key(child), ability);
        for (const auto& [key, rating] : difficulties) skills.insert(key, rating);
        return true;
    }

    QHash<QString, Rating> children;
    QHash<QString, Rating> skills;
    int saves = 0;
};
