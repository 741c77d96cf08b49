/*
 * Prints the time since a fixed origin with each mark. One static Marks, built at the first call,
 * keeps the switch and the origin for the whole run.
 */
#include "core/base/startupmarks.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <ctime>

namespace {

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Marks {
    bool enabled = qEnvironmentVariableIsSet("KWAFFELS_MARKS");
    qint64 origin = 0;
};

Marks& marks() {
    static Marks instance;
    // Origin 0 means not chosen yet, so the choice below is made once and later marks share it.
    if (instance.enabled && instance.origin == 0) {
        bool given = false;
        const qint64 launched = qgetenv("KWAFFELS_LAUNCH_MONO_NS").toLongLong(&given);
        // A missing or unreadable launch time leaves `given` false, and counting starts at this
        // first mark.
        instance.origin = given ? launched : monotonicNs();
    }
    return instance;
}

}  // namespace

namespace StartupMarks {

void mark(const char* what) {
    const Marks& m = marks();
    if (!m.enabled) return;
    // Nanoseconds over 1e6 are milliseconds: 250000000 prints as 250.0.
    std::fprintf(stderr, "mark %8.1f %s\n", (monotonicNs() - m.origin) / 1e6, what);
}

}  // namespace StartupMarks
