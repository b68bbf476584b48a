/*
 * Keeps one set of switches for the whole process, built on first call.
 */
#include "slips/SlipSwitches.h"

SlipSwitches& slipSwitches() {
    static SlipSwitches held;
    return held;
}
