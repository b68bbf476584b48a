#pragma once

#include "lib/QUBRAresult.h"

// Closes source slips whose lines a transfer took over (FLGtimeOut), except a slip
// that a slip window of this workstation shows: its window would save the old state
// back over the mark. Failures are reported by the library's database-error dialog.
class SlipCloser {
public:
    // Done also when the slip is left open because a window shows it.
    static QUBRAresult close(int kind, int slipCode);
};
