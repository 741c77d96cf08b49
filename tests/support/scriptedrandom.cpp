/*
 * Scripted draws leave the seeded generator untouched, and both kinds count in drawn.
 */
#include "support/scriptedrandom.h"

double ScriptedRandom::next() {
    ++drawn;
    if (!script.isEmpty()) return script.takeFirst();
    return generator_.generateDouble();
}
