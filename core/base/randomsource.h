#pragma once

#include <QRandomGenerator>

// Source of the game's random draws: r uniform in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;

    // The largest whole number not above c * r + a, the shape of every draw in the game; never
    // above c + a - 1, however close to 1 r is.
    int draw(int c, int a) { return drawFrom(next(), c, a); }
    static int drawFrom(double r, int c, int a);
};

// The real source, seeded from the system's entropy once per run.
class SystemRandom : public RandomSource {
public:
    SystemRandom();
    double next() override;

private:
    QRandomGenerator generator_;
};
