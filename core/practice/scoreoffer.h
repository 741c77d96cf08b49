#pragma once

// Where a series offers its running score after every judged answer: the top 10 on disk and
// on the score screen. The series does not know the player's name or the file.
class ScoreOffer {
public:
    virtual ~ScoreOffer() = default;
    virtual void offerScore(int score, int level) = 0;
};
