/*
 * Works out the verdict, reading, skill and mistake from the exercise and choice, replacing
 * whatever the caller left in those fields.
 */
#include "core/practice/judgedanswer.h"

#include <algorithm>

#include "core/practice/judgement.h"

JudgedAnswer JudgedAnswer::judge(JudgedAnswer given) {
    const Exercise& e = given.exercise;
    given.right = Judgement::IsRight(e, given.chosenOperation, given.chosenNumber);
    given.reading = Mistakes::readingOf(e, given.chosenOperation, given.chosenNumber);
    given.skill = Skill::of(e);
    given.mistake = Mistakes::of(e, given.chosenOperation, given.chosenNumber);
    if (!given.right) given.points = 0;
    // A negative time, as from a clock set back, becomes 0.
    given.takenMs = std::max<qint64>(0, given.takenMs);
    return given;
}
