#include "core/school/server/serverwatchdog.h"

#include <sys/socket.h>

#include <chrono>

ServerWatchdog::ServerWatchdog() : thread_([this] { watch(); }) {}

ServerWatchdog::~ServerWatchdog() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ServerWatchdog::arm(int fd, QDeadlineTimer deadline) {
    {
        const std::lock_guard lock(mutex_);
        fd_ = fd;
        deadline_ = deadline;
        fired_.store(false);
    }
    changed_.notify_all();
}

void ServerWatchdog::disarm() {
    {
        const std::lock_guard lock(mutex_);
        fd_ = -1;
    }
    changed_.notify_all();
}

void ServerWatchdog::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (fd_ < 0 || deadline_.isForever()) {
            changed_.wait(lock);
            continue;
        }
        if (!deadline_.hasExpired()) {
            changed_.wait_for(lock, std::chrono::milliseconds(deadline_.remainingTime()));
            continue;
        }
        // Under the lock: the caller cannot disarm and close the socket meanwhile, so this
        // is still its socket. The socket stays open; libpq closes it as usual.
        ::shutdown(fd_, SHUT_RDWR);
        fired_.store(true);
        fd_ = -1;
    }
}
