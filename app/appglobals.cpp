/*
 * Defines the PlayerName string shared across the program; it starts empty.
 */
#include "app/appglobals.h"

QString PlayerName;
