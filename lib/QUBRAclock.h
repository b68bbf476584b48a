#pragma once

#include <QDate>
#include <QDateTime>

// The program's one source of "today" and "now". Tests fix it; everything that
// needs the workstation clock reads it through here.
QDateTime QUBRAnow();
QDate QUBRAtoday();

// Fixes the clock at the given moment (an invalid value returns to the real clock, and ends
// an offset too).
void QUBRAsetClock(const QDateTime& fixed);
// Has the clock run `seconds` off the real one, as a workstation's whose clock is wrong.
void QUBRAsetClockOffset(qint64 seconds);
// Whether the clock is fixed (QUBRAsetClock): a test's world whose time stands still.
bool QUBRAclockFixed();

// Has the C library load the workstation's time zone once instead of re-reading
// it for every local date-time (which made reading dates slow). Call first in main.
void QUBRAfixLocalTimeZone();
