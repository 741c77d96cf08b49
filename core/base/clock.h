#pragma once

#include <QDateTime>

// Where the game reads the time: when an exercise was shown, how long an answer took, which
// days the history counts as the last 30.
class Clock {
public:
    virtual ~Clock() = default;
    // The time now, in the local time zone.
    virtual QDateTime now() const = 0;
};

// The computer's own clock.
class SystemClock : public Clock {
public:
    QDateTime now() const override;
};
