#pragma once

#include <QDeadlineTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Breaks off a call to the school's server that gets no answer in time. A server whose process
// is stopped, or a link that stops passing data, keeps the connection open: neither the
// server's own statement_timeout nor TCP's keepalives end the wait then (the machine at the
// other end still acknowledges every packet), and on a Unix socket there are none at all. Qt
// SQL cannot cancel a statement, so a thread of its own shuts the connection's socket down when
// the deadline passes: libpq's wait ends at once with a broken connection, which the caller
// treats like any other break.
class ServerWatchdog {
public:
    ServerWatchdog();
    ~ServerWatchdog();
    ServerWatchdog(const ServerWatchdog&) = delete;
    ServerWatchdog& operator=(const ServerWatchdog&) = delete;

    // From the calling thread, before a call on the socket `fd`: shut it down when `deadline`
    // passes before disarm(). The socket must stay open until disarm() returns.
    void arm(int fd, QDeadlineTimer deadline);
    void disarm();
    // Whether the last armed call was broken off.
    bool fired() const { return fired_.load(); }

private:
    void watch();

    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    int fd_ = -1;  // -1: not armed
    QDeadlineTimer deadline_;
    std::atomic<bool> fired_{false};
    std::thread thread_;  // last: it starts with everything above set
};
