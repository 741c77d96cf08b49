#pragma once

#include "core/practice/exercisegenerator.h"

class RandomSource;

// Where a series "op maat" takes its exercises from, instead of a level's fixed draws.
class ExerciseSource {
public:
    virtual ~ExerciseSource() = default;
    // A series of the given length starts; its first exercise is asked for next.
    virtual void startSeries(int length) = 0;
    virtual Exercise nextExercise(RandomSource& random) = 0;
    // The points of a right answer to the exercise: 1, 2 or 3, by the fixed level that would
    // draw a sum like it.
    virtual int points(const Exercise& exercise) const = 0;
};
