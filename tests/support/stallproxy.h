#pragma once

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A link to the test's PostgreSQL that can stop passing data while keeping its connections
// open, as a network that fails halfway does: the server's Unix socket offered in a folder of
// its own (the host to connect to), every byte passed on until stall(), or until the clients
// have sent more than `stallAfterBytes` in all.
class StallProxy {
public:
    explicit StallProxy(const QString& serverSocket, qint64 stallAfterBytes = -1);
    // Stalls as soon as it has passed the server's reply that the login is accepted
    // (AuthenticationOk, with whatever came in the same read), as a link that dies just then.
    void stallAfterLogin() { stallAfterLogin_.store(true); }
    ~StallProxy();
    StallProxy(const StallProxy&) = delete;
    StallProxy& operator=(const StallProxy&) = delete;

    bool ok() const { return listener_ >= 0; }
    QString folder() const { return dir_.path(); }
    void stall() { stalled_.store(true); }
    // Passes data again; no further stall by the byte count.
    void resume() {
        stallAfterBytes_ = -1;
        stalled_.store(false);
    }
    bool stalled() const { return stalled_.load(); }

private:
    void accept();
    void pump(int client);

    QTemporaryDir dir_;
    QString serverSocket_;
    std::atomic<qint64> stallAfterBytes_;
    int listener_ = -1;
    std::atomic<bool> stalled_{false};
    std::atomic<bool> stallAfterLogin_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<qint64> clientBytes_{0};
    std::mutex mutex_;
    std::thread acceptor_;
    std::vector<std::thread> threads_;  // one per connection
};
