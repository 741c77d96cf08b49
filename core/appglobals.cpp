/*
 * Holds the one definition behind the extern PlayerName, so users of the header share a single
 * string.
 */
#include "core/appglobals.h"

QString PlayerName;
