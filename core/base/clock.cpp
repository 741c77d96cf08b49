/*
 * Asks Qt for the local date and time afresh at each call.
 */
#include "core/base/clock.h"

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }
