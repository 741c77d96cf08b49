#pragma once

#include <QElapsedTimer>
#include <QTimer>

// The longest time the screen's thread went without turning its event loop, by a timer that
// wants to tick every few milliseconds.
class Heartbeat {
public:
    static constexpr int TickMs = 5;

    Heartbeat() {
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { longest_ = qMax(longest_, clock_.restart()); });
        clock_.start();
        timer_.start(TickMs);
    }
    qint64 longestMs() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};
