#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/practice/exercisegenerator.h"
#include "core/practice/mistake.h"
#include "core/practice/skill.h"

// One judged answer, worked out once by the series as it judges, for all who keep or learn
// from it (the history, practice "op maat").
struct JudgedAnswer {
    Exercise exercise;        // as drawn
    QString chosenOperation;  // "?" for a part left open
    QString chosenNumber;
    bool right = false;
    Reading reading = Reading::None;  // which true pair a right answer used
    int points = 0;                   // 0 for a wrong answer
    int level = 1;                    // the series' level: 1 to 3, or 4 "op maat"
    std::optional<Skill> skill;       // none for a sum outside the game's skills
    std::optional<Mistake> mistake;   // none for a right answer
    QDateTime shownAt;                // when the exercise came on the screen
    qint64 takenMs = 0;               // from then to the judging, never below 0

    // Judges `given`: its exercise and choice (with the points a right answer earns, its level
    // and times) make the rest; a wrong answer earns 0.
    static JudgedAnswer judge(JudgedAnswer given);
};
