#pragma once

#include <QList>
#include <QRandomGenerator>

#include "core/base/randomsource.h"

// Hands out scripted values first, then seeded pseudo-random ones.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(quint32 seed = 1) : generator_(seed) {}

    QList<double> script;
    int drawn = 0;

    double next() override;

private:
    QRandomGenerator generator_;
};
