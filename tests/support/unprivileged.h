#pragma once

// Runs a stretch of a test as an ordinary user. Root writes into read-only folders and files,
// so a test of what happens where the user may not write would prove nothing when the tests
// run as root (as in CI); an ordinary user runs the stretch as himself.
class Unprivileged {
public:
    Unprivileged();
    ~Unprivileged();
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // False when the privilege could not be dropped: the test cannot show what it means to.
    bool ok() const { return ok_; }

private:
    bool dropped_ = false;
    bool ok_ = true;
};
