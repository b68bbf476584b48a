#include "editions/EditionSet.h"

// Compiled once per build configuration, with that configuration's switches.
EditionSet builtEditions() {
    EditionSet on;
    on.sry = TALVEX_SRY;
    on.kthm = TALVEX_KTHM;
    on.hdmr = TALVEX_HDMR;
    on.tovrik = TALVEX_TOVRIK;
    on.shirasuna = TALVEX_SHIRASUNA;

    on.registerReport = TALVEX_SWITCH_REGISTER_REPORT;
    return on;
}
