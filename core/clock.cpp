/*
 * Takes the local date and time from Qt at each call, keeping nothing between calls.
 */
#include "core/clock.h"

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }
