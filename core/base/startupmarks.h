#pragma once

// Marks on the way through start-up, printed to standard error as "mark <ms> <what>" when the
// environment variable KWAFFELS_MARKS is set, and costing nothing else. The milliseconds count
// from the launch when the launcher put its moment in KWAFFELS_LAUNCH_MONO_NS (CLOCK_MONOTONIC,
// as tests/bench/launchwatch does), else from the first mark. They show where start-up time goes.
namespace StartupMarks {

void mark(const char* what);

}  // namespace StartupMarks
