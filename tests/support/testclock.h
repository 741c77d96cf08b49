#pragma once

#include "core/base/clock.h"

// A clock that stands still until a test moves it.
class TestClock : public Clock {
public:
    explicit TestClock(QDateTime start = QDateTime(QDate(2024, 3, 11), QTime(9, 30)))
        : now_(std::move(start)) {}

    QDateTime now() const override { return now_; }
    void set(const QDateTime& time) { now_ = time; }
    void advanceMs(qint64 ms) { now_ = now_.addMSecs(ms); }
    void advanceDays(int days) { now_ = now_.addDays(days); }

private:
    QDateTime now_;
};
