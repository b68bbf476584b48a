/*
 * Holds one switch set, created on first use and shared by reference.
 */
#include "register/RegisterSwitches.h"

RegisterSwitches& registerSwitches() {
    static RegisterSwitches held;
    return held;
}
